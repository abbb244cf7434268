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
  // The first line recorded at `y` or below it (lines.end() when none).
  std::vector<std::pair<int, Line>>::const_iterator LineFrom(int y) const;
  std::array<std::array<int, 3>, 4> records{};
  std::array<bool, 4> hasRecord{};
  // Where the cell stands in its table and what it holds: its tokens (first,
  // end exclusive) and the tables started inside it (first, end exclusive).
  int row = 0, column = 0, rowspan = 1, colspan = 1;
  int firstToken = 0, endToken = 0, firstTable = 0, endTable = 0;
  // The stamp of its table's layout that met the cell last: the map is
  // current while its table has that stamp (PageRecord::m_TableCellMaps).
  int generation = 0;
  void Clear() { lines.clear(), hasRecord = {}; }
  // As a new map, keeping the room of the line list.
  void Reset() { Clear(), records = {}; }
  void SetRecord(int k, int a, int b, int c) { records[k] = {a, b, c}, hasRecord[k] = true; }
};

// How far the edits made since a table was laid out moved what its cell
// maps recorded: their tokens, the y of their lines and cells and the
// offsets of their start tags. An edit in front of a table moves its table's
// shift, not each of its cells.
struct CellMapShift {
  int tokens = 0, y = 0, bytes = 0;
};

// A cell map read as its page stands now: what it recorded, moved by its
// table's shift. Equal when they read the same map.
struct PlacedCell {
  const CellLineMap* map = nullptr;
  CellMapShift shift;

  explicit operator bool() const { return map != nullptr; }
  bool operator==(const PlacedCell& other) const { return map == other.map; }
  // Its tokens (first, end exclusive).
  int FirstToken() const { return map->firstToken + shift.tokens; }
  int EndToken() const { return map->endToken + shift.tokens; }
  // The y of the row it starts in.
  int Top() const { return map->records[1][1] + shift.y; }
  // Where its start tag ends, and that tag's token.
  int StartTagEnd() const { return map->records[2][1] + shift.bytes; }
  int StartTagToken() const { return map->records[2][2] + shift.tokens; }
  // The line recorded at page y `y`.
  const CellLineMap::Line* FindLine(int y) const { return map->FindLine(y - shift.y); }
  // The first line recorded at page y `y` or below it (lines.end() when none).
  std::vector<std::pair<int, CellLineMap::Line>>::const_iterator LineFrom(int y) const;
  // A line's page y.
  int LineY(const std::pair<int, CellLineMap::Line>& line) const { return line.first + shift.y; }
};
