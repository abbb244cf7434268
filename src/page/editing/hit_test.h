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
#include "page/engine/text_journal.h"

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

// What a layout of a page changed against the layout before it (or what
// several layouts in a row changed together): the head it left as it was,
// and the tail it took over from the earlier layout, moved.
struct LayoutChange {
  // Unchanged: tokens [0, tokens), lines [0, lines), tables [0, tables).
  int tokens = 0, lines = 0, tables = 0;
  // What changed in the text.
  TextChangeRange text;
  // With a tail: the tokens from tailToken on are the earlier layout's from
  // tailToken - movedTokens on, each of their y's from yBase on moved by
  // movedY (a y above yBase is not known to have moved alike).
  bool tail = false;
  int tailToken = 0, movedTokens = 0, yBase = 0, movedY = 0;
};
// `first`, then `second`, as one change.
LayoutChange ThenChange(const LayoutChange& first, const LayoutChange& second);

// What lets the hit test of one layout of a page weigh only the tokens
// near its point (a long page's Page Down would weigh every token of the
// page at each press), with the page's field tags and lines. Made for one
// layout of one text: its owner brings it up to date whenever the key it
// gives for them differs, from what the layouts since changed where it
// handed that over (Follow), else by making it again.
struct HitTestIndex {
  // The first element counts the layouts of the page: each one's is one
  // more than the one before it.
  using Key = std::array<long long, 5>;
  Key key{};
  bool made = false;
  int tokens = 0;    // the tokens of the layout it was made for
  int followed = 0;  // the updates made from the layouts' changes
  // The tokens the hit test weighs, in runs of at most kBlockTokens: where
  // each run starts, and what those before it and those from it on reach.
  // Only the runs are kept, not a list as long as the page.
  static constexpr int kBlockTokens = 64;
  struct Block {
    int token = 0, depth = 0;  // its first token, and the table depth there
    // Over the weighed tokens before it: the lowest y one of them reaches
    // (its line's or its picture's bottom), the lowest bottom of a line with
    // the last token that has it, and the last of them (INT_MIN, -1: none).
    int reachBefore = INT_MIN, bottomBefore = INT_MIN, bottomToken = -1, lastToken = -1;
    // Over the weighed tokens from its first on: the highest y one reaches.
    int topFrom = INT_MAX;
    // The same over its own tokens, from which those before and after are
    // made again when runs change; and the least y of theirs that an edit
    // moves (a line's y, a picture's top), which tells whether all of them
    // moved alike.
    int ownTop = INT_MAX, ownReach = INT_MIN, ownBottom = INT_MIN, ownBottomToken = -1, ownLast = -1;
    int ownLeastY = INT_MAX;
  };
  std::vector<Block> blocks;
  // The same for the tables: over tables [0, i) the lowest bottom and the
  // first table with it, over tables [i, end) the highest y.
  std::vector<int> tableBottomBefore, tableBottomFirst, tableTopFrom;
  FieldTags fields;
  // The page's lines, for the page steps.
  LinesUpTo lines;
  // Up to date for `key` (of `text` and the page's layout).
  void Update(const Key& key, std::string_view text, const PageRecord& page);
  // A layout of the page ended, with `after` as its key, having changed
  // `change` against the one before it. A layout that hands nothing over
  // leaves what the layouts since changed unknown.
  void Follow(const Key& after, const LayoutChange& change);

 private:
  // The layouts since the one it was made for: whether each of them
  // handed its change over, and all of them as one.
  struct Changes {
    bool known = false;
    int layouts = 0;
    Key to{};
    LayoutChange change;
  } changes_;
  std::vector<Block> tail_;
  void MakeWhole(std::string_view text, const PageRecord& page);
  // False when what changed cannot be shown to leave the rest as it was.
  bool FollowChange(std::string_view text, const PageRecord& page, const LayoutChange& change);
  void MakeRuns();
  void MakeTableRuns(const PageRecord& page, int from);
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
