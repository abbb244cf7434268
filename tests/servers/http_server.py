#!/usr/bin/env python3
"""Loopback HTTP server for tests.

Serves the files of --root on 127.0.0.1. With --script, a JSON file maps
request paths to scripted replies:
  {"/moved": {"status": 302, "headers": {"Location": "/a.htm"}, "body": ""},
   "/slow":  {"status": 200, "body": "late", "delay": 2.0},
   "/drip":  {"status": 200, "body": "slow bytes", "trickle": 1.0}}
("trickle": one byte of the body every that many seconds.)
Prints the port it listens on as the first line of standard output.
"""
import argparse
import functools
import http.server
import json
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    script = {}
    # A connection stays open for the client's next request, as on a web
    # server. An HTTP/1.0 reply that closes without saying so leaves a
    # client that keeps connections (wget) sending its next request on a
    # closing socket, then waiting a second before it tries again.
    protocol_version = "HTTP/1.1"
    # The body goes out at once, not after the client's delayed
    # acknowledgement of the headers (40 ms a reply on a kept connection).
    disable_nagle_algorithm = True

    def do_GET(self):
        reply = self.script.get(self.path)
        if reply is None:
            return super().do_GET()
        time.sleep(float(reply.get("delay", 0)))
        body = reply.get("body", "").encode("latin-1")
        self.send_response(int(reply.get("status", 200)))
        headers = reply.get("headers", {})
        for name, value in headers.items():
            self.send_header(name, value)
        if "Content-Length" not in headers:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        trickle = float(reply.get("trickle", 0))
        if not trickle:
            self.wfile.write(body)
            return
        try:
            for i in range(len(body)):
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
                time.sleep(trickle)
        except OSError:
            pass

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=".")
    parser.add_argument("--script")
    args = parser.parse_args()
    if args.script:
        with open(args.script) as f:
            Handler.script = json.load(f)
    handler = functools.partial(Handler, directory=args.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
