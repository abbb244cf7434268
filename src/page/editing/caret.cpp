#include "page/editing/caret.h"

#include <algorithm>

#include "page/editing/primitives.h"
#include "page/editing/tokens.h"
#include "page/engine/ascii_text.h"
#include "page/engine/cell_line_map.h"
#include "page/engine/tag_flags.h"

namespace {

int Start(const PageRecord& p, int k) { return p.m_TokenStart[k]; }
int End(const PageRecord& p, int k) { return p.m_TokenEnd[k]; }
int Y(const PageRecord& p, int k) { return p.m_TokenY[k]; }
int X(const PageRecord& p, int k) { return p.m_TokenX[k]; }

bool IsTag(const CaretContext& c, int k) { return IsTagToken(c.page, c.text, k); }
bool IsParagraphTag(const CaretContext& c, int k) {
  return TextHasAt(c.text, Start(c.page, k), "<p ") || TextHasAt(c.text, Start(c.page, k), "<p>");
}
unsigned Flags(const CaretContext& c, int k) { return c.flags ? c.flags(Start(c.page, k)) : 0; }
int Length(const CaretContext& c) { return static_cast<int>(c.text.size()); }
bool IsAlnum(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'); }

// The paragraph rule of the horizontal moves: a p tag sets in-paragraph, any
// other tag clears it, and a p tag met while it is set is skipped. True when
// the tag at k is to be skipped.
bool SkipForParagraph(const CaretContext& c, int k, bool& inParagraph) {
  if (IsParagraphTag(c, k)) {
    if (inParagraph) return true;
    inParagraph = true;
  } else {
    inParagraph = false;
  }
  return false;
}

void ClearSelection(PageRecord& page) { page.m_nSelEnd = -1; }

// The token at the caret for the vertical moves: neither its first byte nor
// the byte at its end may be '<' when it ends at the caret.
int VerticalTokenAt(const CaretContext& c, int p) {
  const int n = TokenCountOf(c.page);
  for (int k = 0; k < n; ++k) {
    const int end = End(c.page, k);
    if (end > p) return k;
    if (end == p && ByteAt(c.text, Start(c.page, k)) != '<' && ByteAt(c.text, end) != '<' && Start(c.page, k) < end)
      return k;
  }
  return -1;
}

// Whether token k stands on a line the layout recorded. A table cell keeps
// its lines apart from the page's, so text in a cell is looked up among its
// cell's lines.
bool OnRecordedLine(const PageRecord& page, int k) {
  const int y = Y(page, k);
  if (const PlacedCell cell = CellHolding(page, k)) return cell.FindLine(y) != nullptr;
  const int lines = std::min(page.m_nLineCount, static_cast<int>(page.m_LineY.size()));
  if (lines <= 0) return false;
  if (y > page.m_LineY[lines - 1]) return true;
  for (int i = 0; i < lines; ++i)
    if (page.m_LineY[i] == y) return true;
  return false;
}

// One character forward from `p`: an entity from its '&' past its ';'.
int NextChar(const CaretContext& c, int p) {
  if (ByteAt(c.text, p) == '&') {
    int q = p + 1;
    while (q < Length(c) && c.text[static_cast<size_t>(q)] != ';') ++q;
    return std::min(q + 1, Length(c));
  }
  // A CR LF line break is one step: the caret never rests between the two.
  if (ByteAt(c.text, p) == '\r' && ByteAt(c.text, p + 1) == '\n') return std::min(p + 2, Length(c));
  return std::min(p + 1, Length(c));
}

// One character back from `p`: an entity's ';' back to its '&'.
int PrevChar(const CaretContext& c, int p) {
  int q = p - 1;
  if (IsEntityEnd(c.page, c.text, q)) q = BackToEntityStart(c.text, q);
  else if (ByteAt(c.text, q) == '\n' && ByteAt(c.text, q - 1) == '\r') --q;
  return std::max(q, 0);
}

}  // namespace

int OffsetAtX(const PageRecord& page, std::string_view text, int k, int goalX) {
  int p = page.m_TokenStart[k];
  if (ByteAt(text, p) == '<') return p;
  const int end = std::min(page.m_TokenEnd[k], static_cast<int>(text.size()));
  int sum = page.m_TokenX[k];
  while (p < end) {
    sum += CharWidthAt(page, p);
    if (goalX < sum) break;
    ++p;
  }
  return p;
}

int CaretXAt(const CaretContext& c, int pos) {
  const int k = TokenAt(c.page, c.text, pos);
  if (k < 0) return -1;
  int x = X(c.page, k);
  if (IsTag(c, k)) return x;
  for (int p = Start(c.page, k); p < std::min(pos, End(c.page, k)); ++p) x += CharWidthAt(c.page, p);
  return x;
}

int CaretTokenY(const CaretContext& c, int pos) {
  const int k = TokenAt(c.page, c.text, pos);
  return k < 0 ? 0 : Y(c.page, k);
}

CaretMove CaretLeft(const CaretContext& c) {
  PageRecord& page = c.page;
  page.m_nGoalX = -1;
  if (page.m_nSelEnd != -1) {
    ClearSelection(page);
    return CaretMove::kMoved;
  }
  const int n = TokenCountOf(page);
  const int caret = page.m_nCaret;
  int firstPlaced = -1;
  for (int k = 0; k < n && firstPlaced < 0; ++k)
    if (Y(page, k) > 0) firstPlaced = k;
  if (caret <= 0 || firstPlaced < 0 || Start(page, firstPlaced) >= caret) return CaretMove::kRefused;
  const int k = TokenAt(page, c.text, caret);
  if (k < 0) return CaretMove::kRefused;
  page.m_bActiveEndIsStart = 0;
  if (Start(page, k) < caret) {
    page.m_nCaret = PrevChar(c, caret);
    if (page.m_nCaret != Start(page, k)) return CaretMove::kMoved;
    // At the start of the run: tags without a line or object meaning before
    // it are passed, so the caret stands behind the previous text.
    int passed = 0;
    for (int j = k - 1; j >= 0; --j) {
      if (!IsTag(c, j)) {
        if (passed) page.m_nCaret = End(page, j);
        break;
      }
      if (Flags(c, j) & (kTagStandalone | kTagLineBreak | kTagStructure | kTagLineBreakStart)) break;
      ++passed;
    }
    return CaretMove::kMoved;
  }
  bool adjacent = true, inParagraph = false, toStart = false;
  int stop = -1;
  for (int j = k - 1; j >= 0 && stop < 0; --j) {
    if (!IsTag(c, j)) {
      if (Y(page, j) > 0) {
        stop = j;
        break;
      }
      if (End(page, j) != Start(page, j + 1)) adjacent = false;
      continue;
    }
    if (SkipForParagraph(c, j, inParagraph)) continue;
    const unsigned f = Flags(c, j);
    if (f & kTagStandalone) {
      toStart = true, stop = j;
    } else if (f & kTagStructure) {
      toStart = true, stop = j + 1;
    } else if ((f & kTagLineBreak) && (f & kTagLineBreakStart)) {
      if (!adjacent) stop = j;
      else adjacent = false;
    } else if (f & kTagLineBreak) {
      if (!adjacent) toStart = true, stop = j;
      else adjacent = false;
    } else if (f & kTagLineBreakStart) {
      if (!adjacent) stop = j;
      else adjacent = false;
    } else if ((f & kTagFramesetEnd) && !adjacent) {
      stop = j;
    }
  }
  if (stop < 0) return CaretMove::kRefused;
  if (toStart || End(page, stop) == caret) {
    page.m_nCaret = Start(page, stop);
  } else {
    page.m_nCaret = End(page, stop);
    if (ByteAt(c.text, page.m_nCaret) == '<' && adjacent) page.m_nCaret = PrevChar(c, page.m_nCaret);
  }
  return CaretMove::kMoved;
}

CaretMove CaretRight(const CaretContext& c) {
  PageRecord& page = c.page;
  page.m_nGoalX = -1;
  if (page.m_nSelEnd != -1) {
    page.m_nCaret = page.m_nSelEnd;
    ClearSelection(page);
    page.m_bActiveEndIsStart = 0;
    return CaretMove::kMoved;
  }
  const int caret = page.m_nCaret;
  if (caret >= Length(c)) return CaretMove::kUnchanged;
  const int n = TokenCountOf(page);
  int k = -1;
  for (int t = 0; t < n; ++t) {
    if (Start(page, t) > caret) {
      k = t - 1;
      break;
    }
    if (End(page, t) > caret || (End(page, t) == caret && ByteAt(c.text, Start(page, t)) != '<')) {
      k = t;
      break;
    }
  }
  if (k < 0) return CaretMove::kRefused;
  const char at = ByteAt(c.text, caret);
  bool intoNext = !(End(page, k) == caret && at == '&');
  const bool boundary = (caret == Start(page, k) && at == '<') || caret == End(page, k);
  page.m_bActiveEndIsStart = 0;
  if (!boundary) {
    page.m_nCaret = NextChar(c, caret);
    return CaretMove::kMoved;
  }
  bool passedObject = false, inParagraph = false;
  int t = k;
  if (Start(page, k) < caret) {
    t = k + 1;
    if (t < n && Start(page, t) > End(page, k)) passedObject = true, intoNext = false;
  }
  // From the end of a text run: where the end tags that close it directly
  // (such as a link's or a bold run's) end, before any white space.
  int closedAt = Start(page, k) < caret && !IsTag(c, k) ? caret : -1;
  int stop = -1;
  for (; t < n && stop < 0; ++t) {
    const char first = ByteAt(c.text, Start(page, t));
    if (first != '<') {
      if (t > 0 && Start(page, t) != End(page, t - 1)) intoNext = false;
      if (Y(page, t) > 0 && first != '&') stop = t;
      continue;
    }
    if (SkipForParagraph(c, t, inParagraph)) continue;
    const unsigned f = Flags(c, t);
    if (closedAt >= 0 && Start(page, t) == closedAt && !f) closedAt = End(page, t);
    if (f & kTagStructure) {
      // The last text of the body: the caret leaves it behind those end
      // tags, so that what is typed next joins the text, not after the line
      // break before the body's end.
      if (closedAt > caret && closedAt < Start(page, t)) {
        page.m_nCaret = closedAt;
        return CaretMove::kMoved;
      }
      intoNext = false, stop = t;
    } else if (f & kTagStandalone) {
      intoNext = false;
      if (passedObject) stop = t;
      else passedObject = true;
    } else if (f & kTagLineBreak) {
      if (!intoNext) stop = t;
      else intoNext = false;
    } else if (f & kTagLineBreakStart) {
      intoNext = false, stop = t + 1;
    } else if (f & kTagNoframes) {
      return CaretMove::kRefused;
    }
  }
  if (stop < 0 || stop >= n) return CaretMove::kRefused;
  if (Start(page, stop) != caret) {
    page.m_nCaret = Start(page, stop);
  } else if (page.m_bCaretInFormField) {
    // In a field the caret steps into the text it stops at. A tag there (the
    // body's end behind a select or text area left open) has no place for
    // it: the caret stays, where any walk would take it back to.
    if (ByteAt(c.text, caret) == '<') return CaretMove::kUnchanged;
    page.m_nCaret = Start(page, stop) + 1;
  }
  if (intoNext) page.m_nCaret = NextChar(c, page.m_nCaret);
  return CaretMove::kMoved;
}

namespace {

// Vertical moves aim at the goal x: the caret's x the first time, then the
// same x for a series of moves.
int TakeGoalX(const CaretContext& c) {
  PageRecord& page = c.page;
  int x = CaretXAt(c, page.m_nCaret);
  if (page.m_nGoalX != -1) x = page.m_nGoalX;
  page.m_nGoalX = x;
  return x;
}

CaretMove PlaceOnTarget(const CaretContext& c, int target, int goalX) {
  PageRecord& page = c.page;
  page.m_nCaret = OffsetAtX(page, c.text, target, goalX);
  page.m_bActiveEndIsStart = 0;
  if (TextHasAt(c.text, Start(page, target), "<hr ") || TextHasAt(c.text, Start(page, target), "<hr>"))
    page.m_nSelEnd = End(page, target);  // the rule is selected
  return CaretMove::kMoved;
}

}  // namespace

CaretMove CaretDown(const CaretContext& c) {
  PageRecord& page = c.page;
  ClearSelection(page);
  if (page.m_nCaret >= Length(c)) return CaretMove::kUnchanged;
  const int goal = TakeGoalX(c);
  const int k = VerticalTokenAt(c, page.m_nCaret);
  if (k < 0) return CaretMove::kRefused;
  const int n = TokenCountOf(page);
  int first = k + 1;
  while (first < n && Y(page, first) <= Y(page, k)) ++first;
  if (first >= n) return CaretMove::kRefused;
  const int lineY = Y(page, first);
  int target = first;
  for (int t = first; t < n; ++t) {
    if (Y(page, t) == lineY && X(page, t) <= goal) target = t;
    else if (Y(page, t) > lineY || X(page, t) > goal) break;
    if (TextHasAt(c.text, Start(page, t), "</body ") || TextHasAt(c.text, Start(page, t), "</body>")) break;
  }
  return PlaceOnTarget(c, target, goal);
}

CaretMove CaretUp(const CaretContext& c) {
  PageRecord& page = c.page;
  ClearSelection(page);
  if (page.m_nCaret >= Length(c)) return CaretMove::kUnchanged;
  const int goal = TakeGoalX(c);
  const int k = VerticalTokenAt(c, page.m_nCaret);
  if (k < 0) return CaretMove::kRefused;
  const int caretY = Y(page, k), margin = page.m_nPageLeftMargin;
  int first = k - 1;
  while (first >= 0 && !((Y(page, first) > 0 && Y(page, first) < caretY) ||
                         (Y(page, first) < caretY && X(page, first) == margin)))
    --first;
  if (first < 0) return CaretMove::kRefused;
  const int lineY = Y(page, first);
  int candidate = first;
  for (int t = first; t >= 0; --t) {
    const int y = Y(page, t), x = X(page, t);
    if (y == lineY && x == margin) {
      candidate = t;
      break;
    }
    if (y == 0 || IsTag(c, t)) continue;
    if (y == lineY) {
      candidate = t;
      if (x < goal) break;
      continue;
    }
    if (y > lineY && x >= goal) continue;
    break;
  }
  return PlaceOnTarget(c, candidate, goal);
}

namespace {

CaretMove ToLineEdge(const CaretContext& c, bool end) {
  PageRecord& page = c.page;
  ClearSelection(page);
  // A caret behind a line break token stands on the next line, not on the
  // break's line.
  const int k = TokenAt(page, c.text, page.m_nCaret, "<\r\n");
  if (k < 0) return CaretMove::kRefused;
  int first = 0, stop = TokenCountOf(page);
  // A table row is one line of the page: in a cell the line is the cell's,
  // among its own tokens (those of a table nested in it left out).
  const PlacedCell cell = CellHolding(page, k);
  if (cell) first = std::max(first, cell.FirstToken()), stop = std::min(stop, cell.EndToken());
  const int lineY = Y(page, k);
  int keep = k;
  for (int t = k; t >= first && t < stop; t += end ? 1 : -1) {
    if (Y(page, t) <= 0 || IsTag(c, t)) continue;
    if (cell && CellHolding(page, t) != cell) continue;
    if (Y(page, t) == lineY) keep = t;
    else if (end ? Y(page, t) > lineY : Y(page, t) < lineY) break;
  }
  // A line that ends in a line break token ends before the break: after it
  // the caret would stand on the next line.
  if (end && IsLineBreakToken(page, c.text, keep)) {
    keep = FirstLineBreakToken(page, c.text, keep);
    page.m_nCaret = Start(page, keep);
  } else {
    page.m_nCaret = end ? (IsTag(c, keep) ? Start(page, keep) : End(page, keep)) : Start(page, keep);
  }
  page.m_bActiveEndIsStart = 0;
  page.m_nHitPos = page.m_nCaret;
  return CaretMove::kMoved;
}

CaretMove ToDocumentEdge(const CaretContext& c, bool end) {
  PageRecord& page = c.page;
  ClearSelection(page);
  const int n = TokenCountOf(page);
  // Start: the first text token on a recorded line; End: the last one, or
  // the end of a text area or selection (which may hold no text) after it.
  int found = -1;
  for (int i = 0; i < n && found < 0; ++i) {
    const int t = end ? n - 1 - i : i;
    if (Y(page, t) > 0 && (!IsTag(c, t) || (end && IsFieldEndAt(c.text, Start(page, t)))) && OnRecordedLine(page, t))
      found = t;
  }
  if (found < 0) return CaretMove::kUnchanged;
  page.m_nCaret = end ? End(page, found) : Start(page, found);
  // The last text in a table's cell: the page ends with the table, and the
  // caret goes after it, where typing follows the table.
  if (const int table = end ? OutermostTableHolding(page, found) : -1; table >= 0)
    if (const int after = OffsetAfterTable(page, c.text, table); after >= 0) page.m_nCaret = after;
  // Likewise the last text of a text area or selection: the caret goes after
  // the field, and after the form that ends with it.
  if (const int after = end ? OffsetAfterField(c.text, Start(page, found)) : -1; after >= 0) page.m_nCaret = after;
  page.m_bActiveEndIsStart = 0;
  page.m_nHitPos = page.m_nCaret;
  return CaretMove::kMoved;
}

}  // namespace

CaretMove CaretToLineStart(const CaretContext& c) { return ToLineEdge(c, false); }
CaretMove CaretToLineEnd(const CaretContext& c) { return ToLineEdge(c, true); }
CaretMove CaretToDocumentStart(const CaretContext& c) { return ToDocumentEdge(c, false); }
CaretMove CaretToDocumentEnd(const CaretContext& c) { return ToDocumentEdge(c, true); }

CaretMove CaretWordRight(const CaretContext& c) {
  PageRecord& page = c.page;
  page.m_nGoalX = -1;
  if (page.m_nSelEnd != -1) page.m_nCaret = page.m_nSelEnd, ClearSelection(page);
  page.m_bActiveEndIsStart = 0;
  const int n = TokenCountOf(page);
  int i = 0;
  while (i < n && End(page, i) <= page.m_nCaret) ++i;
  if (i >= n) return CaretMove::kUnchanged;
  auto nextStart = [&] { return i + 1 < n ? Start(page, i + 1) : Length(c); };
  if (page.m_nCaret == Start(page, i) && IsTag(c, i)) {
    page.m_nCaret = nextStart();
    return CaretMove::kMoved;
  }
  if (page.m_nCaret < Start(page, i)) {
    page.m_nCaret = Start(page, i);
    return CaretMove::kMoved;
  }
  const bool word = IsAlnum(ByteAt(c.text, page.m_nCaret));
  for (;;) {
    page.m_nCaret = NextChar(c, page.m_nCaret);
    const unsigned char b = static_cast<unsigned char>(ByteAt(c.text, page.m_nCaret));
    if (page.m_nCaret >= Length(c) || b <= 32 || b >= 127) {
      page.m_nCaret = nextStart();
      break;
    }
    if (b == '<' || IsAlnum(static_cast<char>(b)) != word) break;
  }
  const unsigned char b = static_cast<unsigned char>(ByteAt(c.text, page.m_nCaret));
  if (page.m_nCaret < Length(c) && (b <= 32 || b > 127)) page.m_nCaret = nextStart();
  return CaretMove::kMoved;
}

CaretMove CaretWordLeft(const CaretContext& c) {
  PageRecord& page = c.page;
  page.m_nGoalX = -1;
  ClearSelection(page);
  page.m_bActiveEndIsStart = 0;
  if (page.m_nCaret <= 0) return CaretMove::kUnchanged;
  const int n = TokenCountOf(page);
  int i = 0;
  while (i < n && End(page, i) < page.m_nCaret) ++i;
  const bool wasAtStart = i < n && page.m_nCaret == Start(page, i);
  auto below33 = [&](int p) { return static_cast<unsigned char>(ByteAt(c.text, p)) < 33; };
  const char before = ByteAt(c.text, page.m_nCaret - 1);
  if (before == ' ' || before == '\r' || before == '\n')
    while (page.m_nCaret > 0 && below33(page.m_nCaret - 1)) --page.m_nCaret;
  if (ByteAt(c.text, page.m_nCaret - 1) == '>') {
    if (i < n) page.m_nCaret = Start(page, wasAtStart && i > 0 ? i - 1 : i);
    return CaretMove::kMoved;
  }
  int p = page.m_nCaret - 1;
  while (p > 0 && below33(p)) --p;
  if (IsEntityEnd(page, c.text, p)) p = BackToEntityStart(c.text, p);
  const bool word = IsAlnum(ByteAt(c.text, p));
  while (p > 0) {
    const int q = PrevChar(c, p);
    const char ch = ByteAt(c.text, q);
    if (below33(q) || ch == '>' || IsAlnum(ch) != word) break;
    p = q;
  }
  page.m_nCaret = std::max(p, 0);
  return CaretMove::kMoved;
}

bool IsBackwardStep(CaretStep step) {
  switch (step) {
    case CaretStep::kLeft: case CaretStep::kUp: case CaretStep::kLineStart: case CaretStep::kPageUp:
    case CaretStep::kDocStart: case CaretStep::kWordLeft:
      return true;
    default:
      return false;
  }
}

CaretMove RunCaretStep(const CaretContext& c, CaretStep step) {
  switch (step) {
    case CaretStep::kLeft: return CaretLeft(c);
    case CaretStep::kRight: return CaretRight(c);
    case CaretStep::kUp: return CaretUp(c);
    case CaretStep::kDown: return CaretDown(c);
    case CaretStep::kLineStart: return CaretToLineStart(c);
    case CaretStep::kLineEnd: return CaretToLineEnd(c);
    case CaretStep::kDocStart: return CaretToDocumentStart(c);
    case CaretStep::kDocEnd: return CaretToDocumentEnd(c);
    case CaretStep::kWordLeft: return CaretWordLeft(c);
    case CaretStep::kWordRight: return CaretWordRight(c);
    default: return CaretMove::kUnchanged;
  }
}

int OffsetInBody(const PageRecord& page, int offset) {
  if (offset < 0) return offset;
  // In the walk's order: the body's end tag takes a caret behind it back to
  // the tag, then the body's start tag one in front of it behind the tag.
  if (page.m_nBodyEnd >= 0 && offset > page.m_nBodyEnd) offset = page.m_nBodyEnd;
  if (page.m_nBodyStartGt >= 0 && offset <= page.m_nBodyStartGt) return page.m_nBodyStartGt + 1;
  return offset;
}

void KeepCaretInBody(PageRecord& page) { page.m_nCaret = OffsetInBody(page, page.m_nCaret); }

CaretMove ExtendSelection(const CaretContext& c, CaretStep step, const std::function<CaretMove()>& move) {
  PageRecord& page = c.page;
  const bool vertical = step == CaretStep::kUp || step == CaretStep::kDown;
  if (!vertical) page.m_nGoalX = -1;
  const bool backward = IsBackwardStep(step);
  const int oldCaret = page.m_nCaret, oldEnd = page.m_nSelEnd;
  // The other end moves: vertical moves aim from the selection end's x.
  auto aimFromSelectionEnd = [&] {
    if (step == CaretStep::kLeft || step == CaretStep::kRight) return;
    if (vertical && page.m_nGoalX != -1) return;
    page.m_nGoalX = CaretXAt(c, page.m_nSelEnd);
  };
  CaretMove result = CaretMove::kMoved;
  if (oldEnd == -1) {
    result = move();
    // A move that went nowhere (at the text's start or end) selects nothing.
    if (result != CaretMove::kMoved) {
      page.m_nCaret = oldCaret;
      return result;
    }
    if (backward) {
      page.m_bActiveEndIsStart = 1;
      page.m_nSelEnd = oldCaret;
    } else {
      page.m_bActiveEndIsStart = 0;
      page.m_nSelEnd = page.m_nCaret;
      page.m_nCaret = oldCaret;
    }
    return result;
  }
  if (backward && oldEnd <= oldCaret) {
    ClearSelection(page);
    return CaretMove::kMoved;
  }
  if (page.m_bActiveEndIsStart) {
    ClearSelection(page);
    result = move();
    const int moved = page.m_nCaret;
    if (backward || step == CaretStep::kRight) {
      if (moved < oldEnd) page.m_nSelEnd = oldEnd;
      page.m_bActiveEndIsStart = 1;
    } else {
      page.m_nSelEnd = oldEnd;
      page.m_bActiveEndIsStart = 1;
      if (oldEnd < moved) page.m_nCaret = oldEnd, page.m_nSelEnd = moved, page.m_bActiveEndIsStart = 0;
    }
    return result;
  }
  aimFromSelectionEnd();
  page.m_nCaret = oldEnd;
  ClearSelection(page);
  result = move();
  const int moved = page.m_nCaret;
  page.m_nSelEnd = moved;
  page.m_nCaret = oldCaret;
  if (backward && step != CaretStep::kLeft && moved < oldCaret) {
    page.m_nCaret = moved, page.m_nSelEnd = oldCaret, page.m_bActiveEndIsStart = 1;
  }
  return result;
}

namespace {

// A line's bottom: its y plus its extent around the baseline.
int LineBottom(const PageRecord& page, int i) { return page.m_LineY[i] + page.m_LineBottom[i] - page.m_LineTop[i]; }

// The first line whose y is not above `y`, or the last line.
int FirstLineFrom(const PageRecord& page, int y, const LinesUpTo* lines) {
  const int n = LineCountOf(page);
  if (lines && lines->Describe(page)) {
    const int first = static_cast<int>(std::lower_bound(lines->ys.begin(), lines->ys.end(), y) - lines->ys.begin());
    return std::max(0, std::min(first, n - 1));
  }
  int i = 0;
  while (i < n - 1 && page.m_LineY[i] < y) ++i;
  return i;
}

// Where a page step down ends, from the lines in order: at the y of the
// line before the first that reaches below `bottom` (-1 when that is the
// first), at bottom - 1 when a line starts below it before any reaches
// past it, at the last line's y when none does.
int LastLineAbove(const PageRecord& page, int bottom, const LinesUpTo* lines) {
  const int n = LineCountOf(page);
  if (lines && lines->Describe(page)) {
    const int below =
        static_cast<int>(std::upper_bound(lines->ys.begin(), lines->ys.end(), bottom) - lines->ys.begin());
    const int reaching =
        static_cast<int>(std::upper_bound(lines->bottoms.begin(), lines->bottoms.end(), bottom) - lines->bottoms.begin());
    if (below < n && below <= reaching) return bottom - 1;
    const int last = std::min(reaching, n) - 1;
    return last >= 0 ? page.m_LineY[last] : -1;
  }
  int t = -1;
  for (int i = 0; i < n; ++i) {
    if (page.m_LineY[i] > bottom) return bottom - 1;
    if (LineBottom(page, i) > bottom) break;
    t = page.m_LineY[i];
  }
  return t;
}

}  // namespace

bool PageUpStep(const PageRecord& page, int visibleTop, int visibleHeight, int onePage, int offset, PageStep& out,
                const LinesUpTo* lines) {
  if (LineCountOf(page) <= 0) return false;
  // The line at the top of the view ends up at its bottom.
  const int bottom = LineBottom(page, FirstLineFrom(page, visibleTop, lines));
  const int top = bottom - visibleHeight + 1;
  int y = page.m_LineY[FirstLineFrom(page, top, lines)];
  y = std::max(0, std::min(y, visibleTop - onePage));
  out = {y, y + offset, false};
  return true;
}

bool PageDownStep(const PageRecord& page, int visibleTop, int visibleHeight, int onePage, int totalHeight, int offset,
                  PageStep& out, const LinesUpTo* lines) {
  const int t = LastLineAbove(page, visibleTop + visibleHeight, lines);
  if (t == -1) return false;
  const int s = visibleTop + onePage;
  if (t > s || s >= totalHeight) out = {t, t + offset, false};
  else out = {s, s + offset, true};
  return true;
}
