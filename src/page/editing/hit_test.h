#pragma once
// Turning a point of the page into a text offset by searching the token
// boxes of the last layout (tables through the cell records the table layout
// leaves), and the arithmetic of scrolling a point into view.

#include <array>
#include <climits>
#include <string_view>
#include <vector>

#include "page/editing/tokens.h"
#include "page/engine/page_record.h"

enum class HitMode {
  kPlaceCaret = 0,    // place the caret (and scroll the point into view)
  kSelectionEnd = 1,  // set the selection end against the anchor
  kCaretRect = 2,     // only compute the caret rectangle
  kCaretToTop = 3,    // place the caret and scroll its line to the top
};

// What a hit test asks the view to do afterwards.
struct HitResult {
  bool hit = false;         // something changed (the view repaints)
  bool scrollPoint = false; // scroll (pointX, pointY) into view
  int pointX = 0, pointY = 0;
  bool scrollTop = false;   // scroll vertically so that topY is the top of the view
  int topY = 0;
};

// What lets the hit test of one layout of a page weigh only the tokens
// near its point (a long page's Page Down would weigh every token of the
// page at each press), with the page's field tags and lines. Made for one
// layout of one text: its owner makes it again whenever the key it gives
// for them differs.
struct HitTestIndex {
  using Key = std::array<long long, 5>;
  Key key{};
  bool made = false;
  // The tokens the hit test weighs, in runs of kBlockTokens from the first:
  // where each run starts, and what those before it and those from it on
  // reach. Only the runs are kept, not a list as long as the page.
  static constexpr int kBlockTokens = 64;
  struct Block {
    int token = 0, depth = 0;  // its first token, and the table depth there
    // Over the weighed tokens before it: the lowest y one of them reaches
    // (its line's or its picture's bottom), the lowest bottom of a line with
    // the last token that has it, and the last of them (INT_MIN, -1: none).
    int reachBefore = INT_MIN, bottomBefore = INT_MIN, bottomToken = -1, lastToken = -1;
    // Over the weighed tokens from its first on: the highest y one reaches.
    int topFrom = INT_MAX;
  };
  std::vector<Block> blocks;
  // The same for the tables: over tables [0, i) the lowest bottom and the
  // first table with it, over tables [i, end) the highest y.
  std::vector<int> tableBottomBefore, tableBottomFirst, tableTopFrom;
  FieldTags fields;
  // The page's lines, for the page steps.
  LinesUpTo lines;
  // Made again from `text` and the page's layout unless `key` is the one it was made for.
  void Update(const Key& key, std::string_view text, const PageRecord& page);
};

// The whole hit test of a page in document coordinates. With an index made
// for the page's layout and text, only the tokens near the point are
// weighed, with the same result.
HitResult HitTestText(std::string_view text, PageRecord& page, int x, int y, HitMode mode,
                      const HitTestIndex* index = nullptr);
// The hit test inside table `table`; hit is false when the point lies in none of its cells.
HitResult HitTestTableCell(std::string_view text, PageRecord& page, int x, int y, HitMode mode, int table);

// The least scroll that shows (x, y) in a view showing `visible` (document
// coordinates) of a page of the total size; returns the new scroll origin.
struct ScrollBox {
  int left, top, right, bottom;  // visible rectangle, right and bottom exclusive
  int totalWidth, totalHeight;
};
bool ScrollForPoint(const ScrollBox& box, int x, int y, int& scrollX, int& scrollY);
