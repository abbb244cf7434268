/*
 * Keeps a cell's lines as a vector sorted by y, so lookups are binary searches, and turns a page y
 * into a recorded y by subtracting the table's shift.
 */
#include "page/engine/cell_line_map.h"

#include <algorithm>

std::vector<std::pair<int, CellLineMap::Line>>::const_iterator CellLineMap::LineFrom(int y) const {
  return std::lower_bound(lines.begin(), lines.end(), y, [](const auto& e, int v) { return e.first < v; });
}

void CellLineMap::SetLine(int y, const Line& line) {
  if (lines.empty() || lines.back().first < y) {
    lines.emplace_back(y, line);
    return;
  }
  const auto at = LineFrom(y);
  // LineFrom gives a const iterator, so a second line at this y is overwritten by index.
  if (at != lines.end() && at->first == y) lines[static_cast<size_t>(at - lines.begin())].second = line;
  else lines.emplace(at, y, line);
}

const CellLineMap::Line* CellLineMap::FindLine(int y) const {
  const auto it = LineFrom(y);
  return it != lines.end() && it->first == y ? &it->second : nullptr;
}

std::vector<std::pair<int, CellLineMap::Line>>::const_iterator PlacedCell::LineFrom(int y) const {
  return map->LineFrom(y - shift.y);
}
