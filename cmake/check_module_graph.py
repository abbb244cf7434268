#!/usr/bin/env python3
"""Lists each module's dependencies; fails when they form a cycle or when a
module includes a header of a module it does not depend on.

The graph file has one line per module, `module folder: dep dep ...`, as the
build declares them (folder relative to src/). Static libraries that link
each other, or include each other's headers, build by luck; the layers only
hold while every edge points one way and every include follows an edge.
"""
import os
import re
import sys


def read_graph(path):
    graph, folders = {}, {}
    with open(path) as f:
        for line in f:
            head, _, deps = line.partition(":")
            parts = head.split()
            if parts:
                graph[parts[0]] = deps.split()
                folders[parts[0]] = parts[1] if len(parts) > 1 else ""
    return graph, folders


def find_cycle(graph):
    """A list of modules that lead back to the first one, or None."""
    state = {}  # 1: on the current path, 2: finished
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for dep in graph.get(node, []):
            if dep not in graph:
                continue  # an outside library
            if state.get(dep) == 1:
                return path[path.index(dep):] + [dep]
            if dep not in state:
                cycle = visit(dep)
                if cycle:
                    return cycle
        path.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def reachable(graph, module):
    seen, todo = {module}, [module]
    while todo:
        for dep in graph.get(todo.pop(), []):
            if dep in graph and dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def stray_includes(graph, folders, src):
    """(file, header, owner) for every include of a module not depended on."""
    # The deepest module folder holding a path owns it.
    by_depth = sorted(((f, m) for m, f in folders.items() if f), key=lambda e: -len(e[0]))

    def owner(path):
        return next((m for f, m in by_depth if path.startswith(f + "/")), None)

    found = []
    for module, folder in folders.items():
        allowed = reachable(graph, module)
        for root, _, files in os.walk(os.path.join(src, folder)):
            for name in files:
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.join(root, name)
                if owner(os.path.relpath(path, src)) != module:
                    continue
                with open(path, encoding="latin-1") as f:
                    for header in re.findall(r'#include "([^"]+)"', f.read()):
                        other = owner(header)
                        if other and other not in allowed:
                            found.append((os.path.relpath(path, src), header, other))
    return found


def main():
    graph, folders = read_graph(sys.argv[1])
    for name in sorted(graph):
        inner = [d for d in graph[name] if d in graph]
        print(f"{name}: {' '.join(inner)}")
    failed = False
    cycle = find_cycle(graph)
    if cycle:
        print("module dependency cycle: " + " -> ".join(cycle))
        failed = True
    if len(sys.argv) > 2:
        for path, header, other in stray_includes(graph, folders, sys.argv[2]):
            print(f"{path} includes {header} of {other}, which its module does not depend on")
            failed = True
    if not failed:
        print(f"{len(graph)} modules, no cycle, every include follows a dependency")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
