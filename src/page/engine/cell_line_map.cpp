#include "page/engine/cell_line_map.h"

#include <algorithm>

void CellLineMap::SetLine(int y, const Line& line) {
  if (lines.empty() || lines.back().first < y) {
    lines.emplace_back(y, line);
    return;
  }
  auto it = std::lower_bound(lines.begin(), lines.end(), y, [](const auto& e, int v) { return e.first < v; });
  if (it != lines.end() && it->first == y) it->second = line;
  else lines.emplace(it, y, line);
}

const CellLineMap::Line* CellLineMap::FindLine(int y) const {
  auto it = std::lower_bound(lines.begin(), lines.end(), y, [](const auto& e, int v) { return e.first < v; });
  return it != lines.end() && it->first == y ? &it->second : nullptr;
}

std::vector<std::pair<int, CellLineMap::Line>>::const_iterator PlacedCell::LineFrom(int y) const {
  return std::lower_bound(map->lines.begin(), map->lines.end(), y - shift.y,
                          [](const auto& e, int v) { return e.first < v; });
}
