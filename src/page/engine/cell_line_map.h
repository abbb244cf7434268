#pragma once
// The line and cell records of one table cell, as table layout leaves them
// for painting, hit testing and the caret.

#include <array>
#include <utility>
#include <vector>

// One cell's records. Lines are kept under their y; the four cell records
// apart from them, so that a line at y 0 to 3 cannot overwrite one.
struct CellLineMap {
  // (y, (right - cell left, top, bottom, alignment)) in the order of y: a
  // cell's lines are laid out downwards, so recording appends.
  using Line = std::array<int, 4>;
  std::vector<std::pair<int, Line>> lines;
  void SetLine(int y, const Line& line);
  const Line* FindLine(int y) const;
  std::array<std::array<int, 3>, 4> records{};
  std::array<bool, 4> hasRecord{};
  // Where the cell stands in its table and what it holds: its tokens (first,
  // end exclusive) and the tables started inside it (first, end exclusive).
  int row = 0, column = 0, rowspan = 1, colspan = 1;
  int firstToken = 0, endToken = 0, firstTable = 0, endTable = 0;
  // The layout of its page that met the cell last (PageRecord::m_nCellMapGeneration).
  int generation = 0;
  void Clear() { lines.clear(), hasRecord = {}; }
  // As a new map, keeping the room of the line list.
  void Reset() { Clear(), records = {}; }
  void SetRecord(int k, int a, int b, int c) { records[k] = {a, b, c}, hasRecord[k] = true; }
};
