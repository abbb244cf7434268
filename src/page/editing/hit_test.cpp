#include "page/editing/hit_test.h"

#include <climits>
#include <iterator>

#include "page/editing/caret.h"
#include "page/editing/primitives.h"
#include "page/editing/tokens.h"
#include "page/engine/cell_line_map.h"
#include "page/engine/table_tags.h"

namespace {

int Start(const PageRecord& p, int k) { return p.m_TokenStart[k]; }
int Height(const PageRecord& p, int k) {
  return k < static_cast<int>(p.m_TokenHeight.size()) ? p.m_TokenHeight[k] : 0;
}
int Width(const PageRecord& p, int k) { return k < static_cast<int>(p.m_TokenWidth.size()) ? p.m_TokenWidth[k] : 0; }
// The drawn top of an object (images sit on the line by their own top).
int BoxTop(const PageRecord& p, int k) {
  return k < static_cast<int>(p.m_TokenTop.size()) ? p.m_TokenTop[k] : p.m_TokenY[k];
}

// Token k stands on a line of its own inside the taller line of token
// `best` (a line of a text area or selection), and the point lies past
// `best`: the point is on k's line, in the box's margin left of its text.
bool OnLineInside(const PageRecord& p, int best, int bestTop, int bestBottom, int k, int x) {
  const int top = p.m_TokenY[k], bottom = top + Height(p, k);
  return best >= 0 && bestTop <= top && bottom <= bestBottom && bottom - top < bestBottom - bestTop &&
         x >= p.m_TokenX[best] + Width(p, best);
}

bool IsObject(std::string_view text, int pos) {
  return TextHasAt(text, pos, "<img ") || TextHasAt(text, pos, "<hr ") || TextHasAt(text, pos, "<hr>") ||
         TextHasAt(text, pos, "<input");
}

// Whether the tag at `pos` may be one the page's hit test treats apart (a
// table's start or end, an object, a field's end), from its first letters:
// the test meets every tag of the page, and most are none of these.
bool MayMatterToHitTest(std::string_view text, int pos) {
  const unsigned char first = ByteAt(text, pos + 1);
  if (first == '/') {
    const unsigned char name = ByteAt(text, pos + 2) | 0x20;
    return name == 't' || name == 's';
  }
  const unsigned char name = first | 0x20;
  return name == 't' || name == 'i' || name == 'h';
}

// The tables of the last layout, those its per-table lists hold: the table
// count is also a paint walk's, which stops at the bottom of what it
// paints, while a page step tests a point below it.
int TablesToHitTest(const PageRecord& page) {
  return std::min({static_cast<int>(page.m_TableX.size()), static_cast<int>(page.m_TableY.size()),
                   static_cast<int>(page.m_TableWidth.size()), static_cast<int>(page.m_TableHeight.size())});
}

// The caret bar a hit would place: 2 pixels wide, from `top` down `height`.
void SetCaretRect(PageRecord& p, int x, int top, int height) {
  p.m_rcCaret[0] = x, p.m_rcCaret[1] = top, p.m_rcCaret[2] = 2, p.m_rcCaret[3] = height;
}

bool BoxHolds(const PageRecord& p, int k, int x, int y, int dy = 0) {
  const int top = BoxTop(p, k) + dy;
  return x >= p.m_TokenX[k] && x < p.m_TokenX[k] + Width(p, k) && y >= top && y < top + Height(p, k);
}

// Where a point falls among the bytes of text token k (from `pos`, its start):
// at the nearer edge of the character under it, after the character when the
// point lies on its right half. A character drawn from several bytes (an
// entity) has its width on its first byte. A point right of a line that ends
// in a line break stands before the break.
int WalkBytes(const PageRecord& page, std::string_view text, int k, int x) {
  k = FirstLineBreakToken(page, text, k);
  int p = Start(page, k);
  if (ByteAt(text, p) == '<' || IsLineBreakToken(page, text, k)) return p;
  const int end = std::min(page.m_TokenEnd[k], static_cast<int>(text.size()));
  int left = page.m_TokenX[k];
  while (p < end) {
    const int width = CharWidthAt(page, p);
    if (2 * (x - left) < width) break;
    left += width;
    ++p;
  }
  // Never stop inside an entity: its name bytes have no width.
  while (p < end && p > Start(page, k) && CharWidthAt(page, p) == 0 && ByteAt(text, p - 1) != ';' &&
         ByteAt(text, p) != '&')
    ++p;
  return p;
}

void ApplyOffset(PageRecord& page, HitMode mode, int offset) {
  // Text in front of the body (a head the source view broke) is laid out,
  // but every walk moves a caret there behind the body tag.
  offset = OffsetInBody(page, offset);
  if (mode == HitMode::kSelectionEnd) page.m_nSelEnd = offset;
  else if (mode != HitMode::kCaretRect) page.m_nCaret = offset;
}

// A drag's end against its anchor: a point back on the anchor selects an
// object whole (or nothing); a drag that ends before the anchor makes the
// start the moving end.
void SettleDrag(PageRecord& page, bool bestIsObject, int bestEnd, bool compareAlways) {
  if (page.m_nSelEnd == page.m_nHitPos || (compareAlways && page.m_nSelEnd == page.m_nHitPos)) {
    page.m_nSelEnd = bestIsObject ? bestEnd : -1;
    page.m_nCaret = page.m_nHitPos;
    return;
  }
  if (page.m_nSelEnd != -1 && page.m_nSelEnd < page.m_nHitPos) {
    page.m_nCaret = page.m_nSelEnd;
    page.m_nSelEnd = page.m_nHitPos;
    page.m_bActiveEndIsStart = 1;
    return;
  }
  page.m_nCaret = page.m_nHitPos;
}

struct CellBox {
  PlacedCell cell;
  int x = 0, y = 0, width = 0, height = 0, vOffset = 0, inner = 0;
};

CellBox FindCell(const PageRecord& page, int table, int x, int y) {
  if (table >= static_cast<int>(page.m_TableCells.size())) return {};
  for (const CellLineMap* cell : page.m_TableCells[static_cast<size_t>(table)]) {
    if (!cell->hasRecord[1] || !cell->hasRecord[2] || !cell->hasRecord[3]) continue;
    const PlacedCell placed = PlacedCellOf(page, table, cell);
    CellBox b{placed, cell->records[1][0], placed.Top(), cell->records[3][0], cell->records[3][1]};
    if (x < b.x || x >= b.x + b.width || y < b.y || y >= b.y + b.height) continue;
    const int padding = cell->records[0][2], content = cell->records[0][1];
    b.inner = b.height - 2 * padding - 2 - cell->records[3][2];
    const int valign = cell->records[1][2];
    b.vOffset = valign == 1 ? (b.inner - content) / 2 : valign == 2 ? b.inner - content : 0;
    return b;
  }
  return {};
}

// The bottom of the cell line at or below `y` (the first line record whose y
// is not above it); INT_MAX when none.
int CellLineBottom(const PlacedCell& cell, int y, int vOffset, int* lineTop) {
  const auto line = cell.LineFrom(y - vOffset);
  if (line == cell.map->lines.end()) return INT_MAX;
  const int top = cell.LineY(*line) + vOffset;
  if (lineTop) *lineTop = top;
  return top + line->second[2] - line->second[1];
}

}  // namespace

HitResult HitTestTableCell(std::string_view text, PageRecord& page, int x, int y, HitMode mode, int table) {
  HitResult r;
  if (table < 0 || table >= TablesToHitTest(page)) return r;
  if (x < page.m_TableX[table] || x >= page.m_TableX[table] + page.m_TableWidth[table] || y < page.m_TableY[table] ||
      y >= page.m_TableY[table] + page.m_TableHeight[table])
    return r;
  const CellBox b = FindCell(page, table, x, y);
  if (!b.cell) return r;
  r.hit = true;
  const int cellOffset = b.cell.StartTagEnd() + 1;
  if (mode == HitMode::kCaretRect) {
    SetCaretRect(page, b.x, b.y, b.inner);
  } else {
    ApplyOffset(page, mode, cellOffset);
  }
  const int n = TokenCountOf(page);
  int depth = 0, best = -1, bestBottom = INT_MIN, walkEnd = n > 0 ? Start(page, n - 1) : cellOffset;
  bool bestHolds = false, bestObject = false;
  for (int k = std::max(0, b.cell.StartTagToken()); k < n; ++k) {
    const int pos = Start(page, k);
    walkEnd = pos;
    if ((TextHasAt(text, pos, "<img ") || TextHasAt(text, pos, "<hr ") || TextHasAt(text, pos, "<hr>")) &&
        BoxHolds(page, k, x, y, b.vOffset)) {
      best = k, bestHolds = true, bestObject = true;
      break;
    }
    if (IsTableStartAt(text, pos)) {
      ++depth;
      continue;
    }
    if (IsTableEndAt(text, pos)) {
      if (--depth < 0) break;
      continue;
    }
    if (depth == 0 && (TextHasAt(text, pos, "</td") || TextHasAt(text, pos, "</th") || TextHasAt(text, pos, "</tr")))
      break;
    // A table left open ends at the body's end tag, in front of which every walk keeps the caret.
    if (IsNamedTagAt(text, pos, "body", true)) break;
    const bool object = IsObject(text, pos);
    if (depth != 0 || !(object || (ByteAt(text, pos) != '<' && page.m_TokenY[k] > 0))) continue;
    int top = 0;
    const int bottom = CellLineBottom(b.cell, page.m_TokenY[k] + b.vOffset, b.vOffset, &top);
    const bool holds = y >= top && y < bottom;
    if (bottom <= y) {
      if (!bestHolds) best = k, bestBottom = bottom, bestObject = object;
    } else if (holds && page.m_TokenX[k] < x) {
      best = k, bestHolds = true, bestBottom = bottom, bestObject = object;
    }
  }
  if (best >= 0) {
    if (!bestHolds) {
      ApplyOffset(page, mode, walkEnd);
    } else if (mode == HitMode::kCaretRect) {
      page.m_rcCaret[0] = page.m_TokenX[best];
    } else {
      ApplyOffset(page, mode, WalkBytes(page, text, best, x));
    }
  }
  if (mode == HitMode::kSelectionEnd)
    SettleDrag(page, bestObject, best >= 0 ? page.m_TokenEnd[best] : -1, true);
  if (mode == HitMode::kPlaceCaret) page.m_nHitPos = page.m_nCaret;
  if (mode == HitMode::kCaretToTop) {
    page.m_nHitPos = page.m_nCaret;
    r.scrollTop = true, r.topY = bestBottom == INT_MIN ? b.y : bestBottom;
  }
  return r;
}

namespace {

// The token a page's hit test settles on so far, with its line's top and
// bottom, and the table ending above the point that holds it unless a token does.
struct BestToken {
  int token = -1, top = INT_MIN, bottom = INT_MIN, fallback = -1;
  bool object = false;
};

// The tokens the page's hit test weighs, in page order: outside every table
// (as the page's table tags nest), each object, and each text run or field
// end tag the layout placed.
class WeighedTokens {
 public:
  // From token `from`, where the tables' depth is `depth`.
  WeighedTokens(std::string_view text, const PageRecord& page, int from = 0, int depth = 0)
      : text_(text), page_(page), count_(TokenCountOf(page)), next_(from), depth_(depth) {}
  // The next one before token `end`; -1 after the last (the depth then is the one before `end`).
  int Next(int end = INT_MAX) {
    while (next_ < std::min(count_, end)) {
      const int k = next_++;
      if (Weighed(k)) return k;
    }
    return -1;
  }
  // The tables' depth after the last one returned (a weighed token is never a table's tag: also before it).
  int Depth() const { return depth_; }

 private:
  bool Weighed(int k) {
    const int pos = Start(page_, k);
    // Most tokens are text: only a '<' needs the tag comparisons.
    const bool tag = ByteAt(text_, pos) == '<';
    if (tag && !MayMatterToHitTest(text_, pos)) return false;
    if (tag && IsTableStartAt(text_, pos)) ++depth_;
    else if (tag && IsTableEndAt(text_, pos)) --depth_;
    const bool object = tag && IsObject(text_, pos);
    // A text area or selection stands on its end tag's line (empty or not).
    const bool field = tag && IsFieldEndAt(text_, pos);
    return depth_ <= 0 && (object || ((field || !tag) && page_.m_TokenY[k] > 0));
  }

  std::string_view text_;
  const PageRecord& page_;
  int count_, next_, depth_;
};

bool IsPicture(std::string_view text, const PageRecord& page, int k) { return TextHasAt(text, Start(page, k), "<img "); }

// Weighs token k against the best so far; true when its picture's box
// holds the point, which ends the search.
bool Weigh(std::string_view text, const PageRecord& page, int k, int x, int y, BestToken& b) {
  const int pos = Start(page, k);
  const bool object = IsObject(text, pos);
  if (object && IsPicture(text, page, k) && BoxHolds(page, k, x, y)) {
    b.token = k, b.object = true, b.top = BoxTop(page, k), b.bottom = b.top + Height(page, k);
    return true;
  }
  const int top = page.m_TokenY[k], bottom = top + Height(page, k);
  if (bottom <= y) {
    const bool bestLineHolds = b.token >= 0 && b.top <= y && y <= b.bottom;
    if (bottom >= b.bottom && !bestLineHolds) {
      b = {k, top, bottom, -1, object};
    } else if (b.fallback >= 0 && bottom < y) {
      b.token = k, b.object = object;
    }
  } else if (top <= y && y < bottom &&
             (page.m_TokenX[k] < x || b.bottom < y || OnLineInside(page, b.token, b.top, b.bottom, k, x))) {
    b.token = k, b.top = top, b.bottom = bottom, b.object = object;
  }
  return false;
}

// The highest and the lowest y token k reaches: its line's, and its box's for a picture.
int HighestY(std::string_view text, const PageRecord& page, int k) {
  const int top = std::min(page.m_TokenY[k], page.m_TokenY[k] + Height(page, k));
  return IsPicture(text, page, k) ? std::min(top, BoxTop(page, k)) : top;
}
int LowestY(std::string_view text, const PageRecord& page, int k) {
  const int bottom = page.m_TokenY[k] + Height(page, k);
  return IsPicture(text, page, k) ? std::max(bottom, BoxTop(page, k) + Height(page, k)) : bottom;
}

// Weighs the tokens near y. Those of the runs wholly above y (the longest
// stretch of runs from the first) are weighed at once: the best of them is
// the last with the lowest bottom, or, while a table ending above the point
// is lower than all of them, the last of them. The runs wholly below y from
// some run on change nothing.
void WeighNear(const HitTestIndex& index, std::string_view text, const PageRecord& page, int x, int y,
               BestToken& b) {
  const auto& blocks = index.blocks;
  if (blocks.empty()) return;
  const auto start = std::prev(std::partition_point(
      blocks.begin(), blocks.end(), [y](const HitTestIndex::Block& block) { return block.reachBefore < y; }));
  const auto stop = std::partition_point(
      start, blocks.end(), [y](const HitTestIndex::Block& block) { return block.topFrom <= y; });
  if (start->lastToken >= 0) {
    if (b.fallback < 0 || start->bottomBefore >= b.bottom) {
      const int k = start->bottomToken;
      b = {k, page.m_TokenY[k], start->bottomBefore, -1, IsObject(text, Start(page, k))};
    } else {
      b.token = start->lastToken, b.object = IsObject(text, Start(page, start->lastToken));
    }
  }
  const int end = stop == blocks.end() ? INT_MAX : stop->token;
  WeighedTokens weighed(text, page, start->token, start->depth);
  for (int k; (k = weighed.Next(end)) >= 0;)
    if (Weigh(text, page, k, x, y, b)) return;
}

}  // namespace

namespace {

// Reads the weighed tokens from token `from` (where the tables' depth is
// `depth`) up to token `end` into runs of kBlockTokens, added to `blocks`
// with their own values; returns the depth before `end`.
int ReadBlocks(std::vector<HitTestIndex::Block>& blocks, std::string_view text, const PageRecord& page, int from,
               int depth, int end) {
  WeighedTokens weighed(text, page, from, depth);
  for (int k, count = 0; (k = weighed.Next(end)) >= 0; ++count) {
    if (count % HitTestIndex::kBlockTokens == 0) {
      blocks.emplace_back();
      blocks.back().token = k, blocks.back().depth = weighed.Depth();
    }
    HitTestIndex::Block& b = blocks.back();
    b.ownTop = std::min(b.ownTop, HighestY(text, page, k));
    b.ownReach = std::max(b.ownReach, LowestY(text, page, k));
    const int bottom = page.m_TokenY[k] + Height(page, k);
    if (bottom >= b.ownBottom) b.ownBottom = bottom, b.ownBottomToken = k;
    b.ownLast = k;
    const int y = page.m_TokenY[k];
    b.ownLeastY = std::min(b.ownLeastY, IsPicture(text, page, k) ? std::min(y, BoxTop(page, k)) : y);
  }
  return weighed.Depth();
}

}  // namespace

LayoutChange ThenChange(const LayoutChange& first, const LayoutChange& second) {
  LayoutChange c;
  c.tokens = std::min(first.tokens, second.tokens), c.lines = std::min(first.lines, second.lines);
  c.tables = std::min(first.tables, second.tables);
  c.text = ThenRange(first.text, second.text);
  // A token of the second tail that stood in the first one; a y that both moved.
  c.tail = first.tail && second.tail;
  if (c.tail) {
    c.tailToken = std::max(second.tailToken, first.tailToken + second.movedTokens);
    c.movedTokens = first.movedTokens + second.movedTokens;
    c.yBase = std::max(first.yBase, second.yBase - first.movedY);
    c.movedY = first.movedY + second.movedY;
  }
  return c;
}

void HitTestIndex::Follow(const Key& after, const LayoutChange& change) {
  // Another layout between this one and the last that handed its change over leaves the change unknown.
  changes_.known = changes_.known && after[0] == changes_.to[0] + 1;
  if (changes_.known) changes_.change = changes_.layouts++ == 0 ? change : ThenChange(changes_.change, change);
  changes_.to = after;
}

void HitTestIndex::Update(const Key& newKey, std::string_view text, const PageRecord& page) {
  if (made && key == newKey) return;
  const bool follows = made && changes_.known && changes_.layouts > 0 && changes_.to == newKey;
  if (follows && FollowChange(text, page, changes_.change)) ++followed;
  else MakeWhole(text, page);
  key = newKey, made = true;
  tokens = TokenCountOf(page);
  changes_ = {true, 0, newKey, {}};
}

void HitTestIndex::MakeWhole(std::string_view text, const PageRecord& page) {
  blocks.clear();
  ReadBlocks(blocks, text, page, 0, 0, INT_MAX);
  MakeRuns();
  fields.Find(text);
  lines.Make(page);
  MakeTableRuns(page, 0);
}

bool HitTestIndex::FollowChange(std::string_view text, const PageRecord& page, const LayoutChange& c) {
  const int count = TokenCountOf(page);
  // A y that moved across 0 would change what is weighed (a line's text at y 0 is not).
  if (c.tail && (c.yBase <= 0 || c.yBase + c.movedY <= 0 || tokens + c.movedTokens != count)) return false;
  const auto before = [](const Block& b, int token) { return b.token < token; };
  // The runs of the earlier tokens the tail kept, moved.
  const auto tailFrom = c.tail ? std::lower_bound(blocks.begin(), blocks.end(), c.tailToken - c.movedTokens, before)
                               : blocks.end();
  tail_.assign(tailFrom, blocks.end());
  // The tokens are read again from the start of the last run that starts
  // in the unchanged head (its tokens may reach past it).
  auto read = std::lower_bound(blocks.begin(), tailFrom, c.tokens, before);
  int from = 0, depth = 0;
  if (read != blocks.begin()) --read, from = read->token, depth = read->depth;
  blocks.erase(read, blocks.end());
  bool reading = true;
  for (Block b : tail_) {
    b.token += c.movedTokens, b.ownBottomToken += c.movedTokens, b.ownLast += c.movedTokens;
    // A run with a y above yBase may have moved otherwise: it is read again.
    if (b.ownLeastY < c.yBase) {
      if (!reading) from = b.token, depth = b.depth, reading = true;
      continue;
    }
    // The tables' depth where the kept runs start must be the earlier one.
    if (reading && ReadBlocks(blocks, text, page, from, depth, b.token) != b.depth) return false;
    reading = false;
    b.ownTop += c.movedY, b.ownReach += c.movedY, b.ownBottom += c.movedY, b.ownLeastY += c.movedY;
    blocks.push_back(b);
  }
  if (reading) ReadBlocks(blocks, text, page, from, depth, INT_MAX);
  MakeRuns();
  fields.Follow(text, c.text);
  lines.Make(page, c.lines);
  MakeTableRuns(page, c.tables);
  return true;
}

void HitTestIndex::MakeRuns() {
  int reach = INT_MIN, bottom = INT_MIN, bottomToken = -1, last = -1;
  for (Block& b : blocks) {
    b.reachBefore = reach, b.bottomBefore = bottom, b.bottomToken = bottomToken, b.lastToken = last;
    reach = std::max(reach, b.ownReach);
    if (b.ownBottom >= bottom) bottom = b.ownBottom, bottomToken = b.ownBottomToken;
    last = b.ownLast;
  }
  int top = INT_MAX;
  for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) b->topFrom = top = std::min(top, b->ownTop);
}

void HitTestIndex::MakeTableRuns(const PageRecord& page, int from) {
  const size_t t = static_cast<size_t>(TablesToHitTest(page));
  // Tables [0, from) are those of the layout they were made for, over as many tables.
  const size_t runs = tableBottomBefore.empty() ? 0 : tableBottomBefore.size() - 1;
  const size_t first = std::min({static_cast<size_t>(std::max(from, 0)), t, runs});
  tableBottomBefore.resize(t + 1), tableBottomFirst.resize(t + 1), tableTopFrom.resize(t + 1);
  if (first == 0) tableBottomBefore[0] = INT_MIN, tableBottomFirst[0] = -1;
  for (size_t i = first; i < t; ++i) {
    const int bottom = page.m_TableY[i] + page.m_TableHeight[i];
    const bool lower = bottom > tableBottomBefore[i];
    tableBottomBefore[i + 1] = lower ? bottom : tableBottomBefore[i];
    tableBottomFirst[i + 1] = lower ? static_cast<int>(i) : tableBottomFirst[i];
  }
  tableTopFrom[t] = INT_MAX;
  for (size_t i = t; i-- > 0;)
    tableTopFrom[i] = std::min({tableTopFrom[i + 1], page.m_TableY[i], page.m_TableY[i] + page.m_TableHeight[i]});
}

HitResult HitTestText(std::string_view text, PageRecord& page, int x, int y, HitMode mode, const HitTestIndex* index) {
  HitResult r;
  if (mode != HitMode::kCaretRect) {
    page.m_bActiveEndIsStart = 0;
    page.m_nGoalX = -1;
    page.m_nSelEnd = -1;
  }
  const int tables = TablesToHitTest(page);
  // The tables that may hold the point: with an index, those that neither
  // all end above it nor all start below it.
  int from = 0, to = tables;
  if (index && index->tableTopFrom.size() == static_cast<size_t>(tables) + 1) {
    const auto& bottoms = index->tableBottomBefore;
    from = static_cast<int>(std::upper_bound(bottoms.begin(), bottoms.end(), y) - bottoms.begin()) - 1;
    to = std::max(from, static_cast<int>(std::upper_bound(index->tableTopFrom.begin(), index->tableTopFrom.end(), y) -
                                         index->tableTopFrom.begin()));
  }
  BestToken b;
  for (int i = to - 1; i >= from; --i) {
    if (HitTestTableCell(text, page, x, y, mode, i).hit) {
      r.hit = mode != HitMode::kCaretRect;
      return r;
    }
    // The lowest table that ends above the point (the outer one of tables
    // that end together) holds the point unless text below it does.
    const int bottom = page.m_TableY[i] + page.m_TableHeight[i];
    if (bottom <= y && bottom >= b.bottom) b.fallback = i, b.top = page.m_TableY[i], b.bottom = bottom;
  }
  if (from > 0 && index->tableBottomBefore[static_cast<size_t>(from)] >= b.bottom) {
    b.fallback = index->tableBottomFirst[static_cast<size_t>(from)];
    b.top = page.m_TableY[b.fallback], b.bottom = index->tableBottomBefore[static_cast<size_t>(from)];
  }
  if (index) {
    WeighNear(*index, text, page, x, y, b);
  } else {
    WeighedTokens weighed(text, page);
    for (int k; (k = weighed.Next()) >= 0;)
      if (Weigh(text, page, k, x, y, b)) break;
  }
  const int best = b.token, fallback = b.fallback, bestTop = b.top, bestBottom = b.bottom;
  const bool bestObject = b.object;
  if (best < 0 && fallback < 0) {
    // Nothing at the point: the caret stays, and a drag from the press
    // selects from it, not from wherever an earlier press was.
    if (mode == HitMode::kPlaceCaret || mode == HitMode::kCaretToTop) page.m_nHitPos = page.m_nCaret;
    return r;
  }
  r.hit = mode != HitMode::kCaretRect;
  const int lineY = best >= 0 ? page.m_TokenY[best] : bestBottom;
  if (best >= 0 && bestTop <= y && y < bestBottom) {
    const int offset = WalkBytes(page, text, best, x);
    if (mode == HitMode::kCaretRect) {
      int sum = page.m_TokenX[best];
      for (int p = Start(page, best); p < offset; ++p) sum += CharWidthAt(page, p);
      SetCaretRect(page, sum, bestTop, bestBottom - bestTop);
    } else {
      ApplyOffset(page, mode, offset);
    }
  } else if (fallback >= 0) {
    // Below a table that no text follows: the caret goes after the table,
    // where the Right key leaves its last cell, so that typing follows it.
    if (mode == HitMode::kCaretRect) {
      SetCaretRect(page, page.m_TableX[fallback], bestBottom, std::max(page.m_nLineHeight, 1));
    } else if (const int after = OffsetAfterTable(page, text, fallback); after >= 0) {
      ApplyOffset(page, mode, after);
    } else if (best >= 0) {
      ApplyOffset(page, mode, page.m_TokenEnd[best]);
    }
  } else if (mode == HitMode::kCaretRect) {
    SetCaretRect(page, page.m_TokenX[best], bestTop, bestBottom - bestTop);
  } else {
    // Below the text of a text area or selection: typing follows the field
    // (and the form it ends), never into its contents.
    const int afterField = index ? index->fields.OffsetAfterField(text, Start(page, best))
                                 : OffsetAfterField(text, Start(page, best));
    ApplyOffset(page, mode, afterField >= 0 ? afterField : page.m_TokenEnd[best]);
  }
  if (mode == HitMode::kSelectionEnd) SettleDrag(page, bestObject, best >= 0 ? page.m_TokenEnd[best] : -1, false);
  if (mode == HitMode::kCaretToTop) {
    page.m_nHitPos = page.m_nCaret;
    r.scrollTop = true, r.topY = lineY;
  }
  if (mode == HitMode::kPlaceCaret) {
    page.m_nHitPos = page.m_nCaret;
    r.scrollPoint = true, r.pointX = x, r.pointY = lineY;
  }
  return r;
}

bool ScrollForPoint(const ScrollBox& box, int x, int y, int& scrollX, int& scrollY) {
  x = std::clamp(x, 0, std::max(0, box.totalWidth));
  y = std::max(y, 0);
  if (y > box.totalHeight) return false;
  const int oldX = scrollX, oldY = scrollY;
  if (x < box.left) scrollX += x - box.left;
  else if (x >= box.right) scrollX += x - box.right + 1;
  if (y < box.top) scrollY += y - box.top;
  else if (y >= box.bottom) scrollY += y - box.bottom + 1;
  return scrollX != oldX || scrollY != oldY;
}
