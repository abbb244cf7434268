#pragma once
// Turning a point of the page into a text offset by searching the token
// boxes of the last layout (tables through the cell records the table layout
// leaves), and the arithmetic of scrolling a point into view.

#include <string_view>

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

// The whole hit test of a page in document coordinates.
HitResult HitTestText(std::string_view text, PageRecord& page, int x, int y, HitMode mode);
// The hit test inside table `table`; hit is false when the point lies in none of its cells.
HitResult HitTestTableCell(std::string_view text, PageRecord& page, int x, int y, HitMode mode, int table);

// The least scroll that shows (x, y) in a view showing `visible` (document
// coordinates) of a page of the total size; returns the new scroll origin.
struct ScrollBox {
  int left, top, right, bottom;  // visible rectangle, right and bottom exclusive
  int totalWidth, totalHeight;
};
bool ScrollForPoint(const ScrollBox& box, int x, int y, int& scrollX, int& scrollY);
