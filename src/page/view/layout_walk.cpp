// The token walk of the layout mode, line breaking with floating margins and
// the advance of the pen.
#include <algorithm>
#include <climits>
#include <iterator>
#include <string_view>

#include "page/engine/ascii_text.h"
#include "page/engine/entities.h"
#include "page/engine/tag_scanner.h"
#include "page/view/handlers_common.h"
#include "page/view/layout_state.h"
#include "page/view/preformatted.h"
#include "page/view/quorin_view.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "page/view/table_layout.h"
#include "page/view/tag_handler_support.h"
#include "page/view/tag_maps.h"

namespace {

constexpr int kMaxTagRestarts = 64;

// The margin under the first float: inside a measured table cell the cell's
// own edges, else the page's.
int FloatFallback(const PageRecord& page, bool left, int savedMargin) {
  if (!page.m_TableState.cellLines) return left ? page.m_nPageLeftMargin : page.m_nPageRightMargin;
  if (left) return page.m_nCellX;
  // A cell whose width is not known yet (its table's measuring run) has no
  // right edge: the edge it was measured against comes back, not one left of
  // the cell's start, which would break every later line after one word and
  // leave the row that tall.
  if (page.m_nCellWidth == 0) return savedMargin;
  return page.m_nCellX + page.m_nCellWidth - 2 * page.m_nTableCellPadding - 2;
}

// Pops the floats of one side that end at or above the pen (clear: move the
// pen below them first). In a table's cell only the floats the cell placed:
// the table gives back the margins it started with at its end, and a float
// beside it ended by a line of its cell would leave its margin in force
// for the rest of the page.
void PopFloats(PageRecord& page, bool left, bool clear) {
  int& count = left ? page.m_nLeftFloatCount : page.m_nRightFloatCount;
  auto& margins = left ? page.m_LeftFloatMargins : page.m_RightFloatMargins;
  auto& bottoms = left ? page.m_LeftFloatBottoms : page.m_RightFloatBottoms;
  const SavedLayoutState* table = FindTableLevel(page, page.m_nTableIndex);
  const int outside = table ? (left ? table->leftFloats : table->rightFloats) : 0;
  if (count > outside && clear && page.m_nY < bottoms[count - 1]) page.m_nY = bottoms[count - 1];
  while (count > outside && page.m_nY >= bottoms[count - 1]) {
    --count;
    const int saved = count == 0 ? FloatFallback(page, left, margins[0]) : margins[count];
    if (left) {
      page.m_nLeftMargin = saved;
      page.m_nX = saved;
    } else {
      page.m_nRightMargin = saved;
    }
    if (count > outside && clear && page.m_nY < bottoms[count - 1]) page.m_nY = bottoms[count - 1];
  }
}

// Layout mode, at a line's end: the boxes standing on the line take their
// tops from its final baseline, and text runs the line's height.
void PlaceLineBoxes(PageRecord& page) {
  // Held in locals: the stores to the token lists would make the line's fields be read again per box.
  const int lineTop = page.m_nLineTop, lineBottom = page.m_nLineBottom;
  const int baseline = LineBaseline(page), height = lineBottom - lineTop;
  int* const tops = page.m_TokenTop.data();
  int* const heights = page.m_TokenHeight.data();
  for (const PageRecord::LineBox& b : page.m_LineBoxes) {
    const auto t = static_cast<size_t>(b.token);
    if (b.kind == PageRecord::kTextBox) {  // most boxes: a text run
      tops[t] = baseline + b.top + b.extra;
      heights[t] = height;
      continue;
    }
    int top = baseline + b.top;
    if (b.kind == PageRecord::kBottomBox) top += lineBottom;
    if (b.kind == PageRecord::kFloatBox) top = baseline + std::min(lineTop, b.top);
    tops[t] = top + b.extra;
  }
  page.m_LineBoxes.clear();
}

// Layout mode, at the end of a line of the page: the line moves right by its
// alignment, with the tables started on it.
void AlignPageLine(PageRecord& page) {
  if (page.m_nLineAlign == 0) return;  // most lines: aligned left, they stay
  const int dx = AlignmentShift(page.m_nLineAlign, page.m_nLineAlignRight - page.m_nLineMaxX);
  if (dx == 0) return;
  const int last = std::min(page.m_nToken, static_cast<int>(page.m_TokenX.size()) - 1);
  for (int k = std::max(page.m_nLineFirstToken, 0); k <= last; ++k)
    if (page.m_TokenY[k] == page.m_nY) page.m_TokenX[k] += dx;
  const int tables = std::min(page.m_nTableCount, static_cast<int>(page.m_TableParent.size()));
  for (int t = page.m_nLineFirstTable; t < tables; ++t)
    // A table aligned right keeps to the right margin.
    if (page.m_TableParent[t] == page.m_nTableIndex && page.m_TableAlign[t] != 2) ShiftTable(page, t, dx);
}

// Layout mode, where a line starts: what places the line once it ends.
void StartLineRecord(PageRecord& page) {
  page.m_nLineFirstToken = page.m_nToken;
  page.m_nLineFirstTable = page.m_nTableCount;
  const bool marquee = !page.m_TableState.cellLines && (page.m_nStyleFlags & kStyleMarquee);
  page.m_nLineAlign = marquee ? 0 : page.m_nAlign;
  page.m_nLineAlignRight = page.m_nRightMargin;
  page.m_nWordToken = -1;
}

// The pen's advance, written out where the walk calls it for nearly every
// token (the text runs and the spaces between them): a call there costs as
// much as the advance itself.
[[gnu::always_inline]] inline void MovePen(PageRecord& page, int width, int top, int bottom) {
  page.m_nX += width;
  page.m_nLineMaxX = std::max(page.m_nLineMaxX, page.m_nX);
  page.m_nLineTop = std::min(page.m_nLineTop, top);
  page.m_nLineBottom = std::max(page.m_nLineBottom, bottom);
  // A measured cell is as wide as its widest line (a nested table included).
  if (page.m_TableState.cellLines) page.m_nCellWidestLine = std::max(page.m_nCellWidestLine, page.m_nX - page.m_nCellX);
}

[[gnu::always_inline]] inline void MovePenAndWidest(PageRecord& page, int width, int top, int bottom) {
  MovePen(page, width, top, bottom);
  page.m_nMaxX = std::max(page.m_nMaxX, page.m_nX);
  if (page.m_TableState.cellLines) page.m_nCellWidestItem = std::max(page.m_nCellWidestItem, width);
}

// The wrap rule's test: a run `width` wide goes past the line's end.
[[gnu::always_inline]] inline bool RunPassesLineEnd(const PageRecord& page, int width) {
  return page.m_nX > page.m_nLineStartX && page.m_nX + width > page.m_nRightMargin && page.m_bWrap;
}

// Whether a tag from `start` to `end` can hold the caret or the selection's
// end (RecordCaretStyleAtTag): most tags lie wholly before or after both.
[[gnu::always_inline]] inline bool TagMayHoldCaretStyle(const PageRecord& page, int start, int end) {
  return page.m_nCaret < end && (page.m_nCaret >= start || page.m_nSelEnd >= start);
}

// Whether a run from `start` to `end` can touch the caret, the selection or
// its end (RecordCaretStyleInRun): most runs lie wholly before or after both.
[[gnu::always_inline]] inline bool RunMayHoldCaretStyle(const PageRecord& page, int start, int end) {
  const int caret = page.m_nCaret, selEnd = page.m_nSelEnd;
  return !((caret < start && selEnd < start) || (caret > end && selEnd > end));
}

// What a token's kind leaves unwritten (a hidden run's place, a tag's
// style) is zero in every layout, not what an earlier layout left there. Each
// kind writes its own zeros where it takes its place: a visible text run, the
// most common token, writes all eight fields itself.
[[gnu::always_inline]] inline void ClearTokenPlace(PageRecord& page, int token) {
  const auto t = static_cast<size_t>(token);
  page.m_TokenX[t] = page.m_TokenY[t] = page.m_TokenWidth[t] = page.m_TokenHeight[t] = 0;
  page.m_TokenLine[t] = page.m_TokenTop[t] = page.m_TokenBoxHeight[t] = page.m_TokenStyle[t] = 0;
}

// The per-byte widths and heights of a run the walk measures nothing for
// (hidden text, a separator), as a first walk leaves them.
void ClearRunMetrics(PageRecord& page, int start, int end) {
  for (auto* list : {&page.m_CharWidths, &page.m_CharHeights}) {
    int* const values = list->PointerFor(static_cast<size_t>(start), static_cast<size_t>(end));
    std::fill(values + start, values + end, 0);
  }
}

}  // namespace

void CQuorinView::AdvancePen(PageRecord& page, plat::Dc&, int width, int top, int bottom) {
  MovePenAndWidest(page, width, top, bottom);
}

void CQuorinView::AdvancePenInCell(PageRecord& page, plat::Dc&, int width, int top, int bottom) {
  MovePen(page, width, top, bottom);
}

int AlignmentShift(int align, int room) { return align == 1 ? room / 2 : align == 2 ? room : 0; }

int CQuorinView::BreakLine(PageRecord& page, plat::Dc&, int finish, int clear) {
  if (finish) {
    if (page.m_nLineTop == page.m_nLineBottom) {
      page.m_nLineTop = -m_nBaseAscent;
      page.m_nLineBottom = m_nBaseLineHeight - m_nBaseAscent;
    }
    if (!page.m_bPaintPass && !page.m_bFieldText && page.m_TableState.cellLines) {
      // A cell's lines are aligned once the cell's width is final (PlaceTableContents).
      page.m_TableState.cellLines->SetLine(
          page.m_nY, {page.m_nLineMaxX - page.m_nCellX, page.m_nLineTop, page.m_nLineBottom, page.m_nLineAlign});
    } else if (!page.m_bPaintPass && !page.m_bFieldText) {
      GrowLineArrays(page, page.m_nLine);
      page.m_LineY[page.m_nLine] = page.m_nY;
      page.m_LineRight[page.m_nLine] = page.m_nLineMaxX;
      page.m_LineTop[page.m_nLine] = page.m_nLineTop;
      page.m_LineBottom[page.m_nLine] = page.m_nLineBottom;
      page.m_nLineCount = ++page.m_nLine;
      AlignPageLine(page);
    }
    if (!page.m_bPaintPass && !page.m_bFieldText) PlaceLineBoxes(page);  // a field's own lines hold no boxes
    if (page.m_bFieldText) page.m_nLineTop = 0, page.m_nLineBottom = page.m_nLineHeight;
    page.m_nX = page.m_nLeftMargin;
    page.m_nY += page.m_nLineBottom - page.m_nLineTop;
    if (page.m_bFieldText) {
      page.m_nX = page.m_nFieldX;
    } else {
      // Most lines end beside no float.
      if (page.m_nLeftFloatCount > 0) PopFloats(page, true, (clear & 1) != 0);
      if (page.m_nRightFloatCount > 0) PopFloats(page, false, (clear & 2) != 0);
    }
  } else {
    page.m_nX = page.m_nLeftMargin;
  }
  page.m_nLineTop = page.m_nLineBottom = 0;
  page.m_nLineMaxX = page.m_nX;
  if (!page.m_bPaintPass) StartLineRecord(page);
  if (page.m_bPaintPass && !page.m_bFieldText) {  // every line start, also a restart, takes the recorded line
    if (page.m_TableState.cellLines) return StartCellLine(page);
    return StartRecordedLine(page);
  }
  page.m_nLineStartX = page.m_nX;
  return page.m_nX;
}

int StartRecordedLine(PageRecord& page) {
  // Find the line the layout recorded at this y and place it for the alignment.
  int right = page.m_nX;
  while (page.m_nLine < page.m_nLineCount && page.m_LineY[page.m_nLine] < page.m_nY) ++page.m_nLine;
  if (page.m_nLine < page.m_nLineCount && page.m_LineY[page.m_nLine] == page.m_nY) {
    right = page.m_LineRight[page.m_nLine];
    page.m_nLineTop = page.m_LineTop[page.m_nLine];
    page.m_nLineBottom = page.m_LineBottom[page.m_nLine];
  } else {
    page.m_nLineTop = -page.m_nAscent;
    page.m_nLineBottom = page.m_nLineHeight - page.m_nAscent;
  }
  page.m_nLineMaxX = right;
  if (!(page.m_nStyleFlags & kStyleMarquee)) {
    if (page.m_nAlign == 1)
      page.m_nX = page.m_nLeftMargin + (page.m_nRightMargin - right) / 2;
    else if (page.m_nAlign == 2)
      page.m_nX = page.m_nLeftMargin + page.m_nRightMargin - right;
  }
  page.m_nLineStartX = page.m_nX;
  return page.m_nX;
}

// Paint walk, inside a measured table cell: the line recorded at this y in
// the cell's map, placed for the alignment within the cell's inner width.
int StartCellLine(PageRecord& page) {
  const CellLineMap::Line* line =
      PlacedCellOf(page, page.m_nTableIndex, page.m_TableState.cellLines).FindLine(page.m_nY);
  int right = page.m_nX;
  if (line) {
    right = (*line)[0] + page.m_nCellX;
    page.m_nLineTop = (*line)[1], page.m_nLineBottom = (*line)[2];
  } else {
    page.m_nLineTop = -page.m_nAscent, page.m_nLineBottom = page.m_nLineHeight - page.m_nAscent;
  }
  page.m_nLineMaxX = right;
  const int edge = page.m_nLeftMargin + page.m_nCellWidth - 2 * page.m_nTableCellPadding - 2 -
                   page.m_nTableCellSpacing;
  if (page.m_nAlign == 1) page.m_nX = page.m_nLeftMargin + (edge - right) / 2;
  else if (page.m_nAlign == 2) page.m_nX = page.m_nLeftMargin + edge - right;
  page.m_nLineStartX = page.m_nX;
  return page.m_nX;
}

void CQuorinView::RecordCaretStyleAtTag(PageRecord& page, int tagStart, int tagEnd) {
  if (page.m_nCaret > tagStart && page.m_nCaret < tagEnd) page.m_nCaret = tagStart;
  if (page.m_nCaret >= tagStart && page.m_nCaret < tagEnd) {
    page.m_strColorAtCaret = page.m_strColorText;
    page.m_strFaceAtCaret = page.m_strFace;
    page.m_nStyleAtCaret = page.m_nStyleFlags;
    page.m_nSizeAtCaret = page.m_nSizeBits;
    page.m_nSelStyleAnd &= page.m_nStyleFlags;
    page.m_nSelStyleOr |= page.m_nStyleFlags;
    page.m_bCaretAfterTag = 1;
  }
  if (page.m_nSelEnd >= tagStart && page.m_nCaret < tagEnd) {
    page.m_nStyleAtSelEnd = page.m_nStyleFlags;
    page.m_nSizeAtSelEnd = page.m_nSizeBits;
  }
}

// The style of text runs at the caret and over the selection, so that the
// commands reading them right after a re-layout need no paint.
void CQuorinView::RecordCaretStyleInRun(PageRecord& page, int start, int end) {
  const int caret = page.m_nCaret;
  if (caret >= start && caret <= end && caret >= 0) {
    page.m_nStyleAtCaret = page.m_nStyleFlags;
    page.m_nSizeAtCaret = page.m_nSizeBits;
    page.m_strColorAtCaret = page.m_strColorText;
    page.m_strFaceAtCaret = page.m_strFace;
  }
  const int selEnd = page.m_nSelEnd;
  if (selEnd > caret && caret >= 0 && start < selEnd && end > caret) {
    page.m_nSelStyleAnd &= page.m_nStyleFlags;
    page.m_nSelStyleOr |= page.m_nStyleFlags;
  }
  if (selEnd >= start && selEnd <= end) {
    page.m_nStyleAtSelEnd = page.m_nStyleFlags;
    page.m_nSizeAtSelEnd = page.m_nSizeBits;
  }
}

// The wrap rule of both walks: true when the run went to a new line. Inside
// nobr the state saved at the nobr start comes back and `cursorOut` is the
// offset to go on from (behind the nobr tag).
bool CQuorinView::WrapRun(PageRecord& page, plat::Dc& dc, int width, int& cursorOut) {
  if (!RunPassesLineEnd(page, width)) return false;
  cursorOut = -1;
  // A run joined to the runs before it without white space breaks with them.
  if (page.m_nWordToken >= 0 && page.m_nWordToken < page.m_nToken && !page.m_bNoBreak) {
    if (page.m_nWordX <= page.m_nLineStartX) return false;  // the word fills the line from its start: it stays
    MoveWordToNextLine(page, dc);
    return true;
  }
  if (page.m_bNoBreak) {
    RestoreNobrState(page, dc);
    // A nested nobr saved a state that is itself inside nobr: lay the run out
    // again with wrapping so that the layout always ends.
    page.m_bNoBreak = 0;
    BreakLine(page, dc, 1, 0);
    int p = page.m_nPos;
    ScanToken(page.m_pPageText, p, page.m_nPageTextLength, page, nullptr, 0);
    cursorOut = p;
    return true;
  }
  BreakLine(page, dc, 1, 0);
  return true;
}

// The runs of the word laid out so far leave the line, which ends before
// them, and start the next line; the pen goes on behind them.
void CQuorinView::MoveWordToNextLine(PageRecord& page, plat::Dc& dc) {
  const int first = page.m_nWordToken, end = page.m_nToken, wordX = page.m_nWordX, penX = page.m_nX;
  const int oldY = page.m_nY;
  std::vector<PageRecord::LineBox> moved;
  std::erase_if(page.m_LineBoxes, [&](const PageRecord::LineBox& b) {
    if (b.token < first) return false;
    moved.push_back(b);
    return true;
  });
  // Out of the ending line's reach: it is aligned without them.
  for (int k = first; k < end; ++k)
    if (page.m_TokenY[k] == oldY) page.m_TokenY[k] = -1;
  page.m_nLineMaxX = page.m_nWordLineMaxX;
  page.m_nLineTop = page.m_nWordLineTop, page.m_nLineBottom = page.m_nWordLineBottom;
  BreakLine(page, dc, 1, 0);
  const int dx = page.m_nX - wordX;
  for (int k = first; k < end; ++k)
    if (page.m_TokenY[k] == -1) page.m_TokenX[k] += dx, page.m_TokenY[k] = page.m_nY, page.m_TokenLine[k] = page.m_nLine;
  page.m_nWordToken = first, page.m_nWordX = page.m_nX;
  page.m_nWordLineMaxX = page.m_nLineMaxX, page.m_nWordLineTop = page.m_nLineTop, page.m_nWordLineBottom = page.m_nLineBottom;
  for (const PageRecord::LineBox& b : moved) {
    page.m_LineBoxes.push_back(b);
    page.m_nLineTop = std::min(page.m_nLineTop, b.top);
    page.m_nLineBottom = std::max(page.m_nLineBottom, b.top + page.m_TokenBoxHeight[b.token]);
  }
  AdvancePen(page, dc, penX - wordX, page.m_nLineTop, page.m_nLineBottom);
}

// Written into both callers: the token loop runs it for every tag, and the
// call cost as much as what it does.
[[gnu::always_inline]] inline void CQuorinView::RunTagHandler(PageRecord& page, plat::Dc& dc, const plat::Rect& clip,
                                                              const std::string& name, const std::string& bareName,
                                                              bool closing, bool cellContent,
                                                              const TagHandlerEntry* entry, const std::string& attrs) {
  if (name.empty()) {
    g_LastTagName.clear();
    return;
  }
  const bool blocked = page.m_bRawText && name != page.m_strAwaitedEndTag;
  if (!blocked && entry && entry->handler) {
    if (cellContent && page.m_nTableIndex >= 0 && !page.m_bCellOpen)
      OpenCellForContent(page, dc, clip);
    // The handler still sees the previous tag's name (the heading handler asks for it).
    (this->*(entry->handler))(page, dc, clip, bareName, closing, attrs);
  }
  g_LastTagName = name;
}

// Written into the token loop, its only caller: a third of a page's tokens are tags.
[[gnu::always_inline]] inline void CQuorinView::LayoutTag(PageRecord& page, plat::Dc& dc, const plat::Rect& clip,
                                                          const char* text, int length, RememberedTags::Tag& tag,
                                                          std::string& name, std::string& attrs) {
  // Held in locals: each store to the token lists would make the pen's fields be read again.
  const auto token = static_cast<size_t>(page.m_nToken);
  // A '<' without its '>' is read as far as its walk goes on (the rest is
  // text, where a caret stays): not to the end of the text its token reaches for now.
  const int start = page.m_TokenStart[token], end = std::min(page.m_TokenEnd[token], std::max(tag.close, start) + 1);
  const int x = page.m_nX, y = page.m_nY, line = page.m_nLine;
  page.m_TokenX[token] = x;
  page.m_TokenY[token] = y;
  page.m_TokenLine[token] = line;
  // A tag takes no room unless its handler gives it a box.
  page.m_TokenTop[token] = y;
  page.m_TokenWidth[token] = page.m_TokenHeight[token] = 0;
  page.m_TokenBoxHeight[token] = page.m_TokenStyle[token] = 0;
  if (page.m_bFieldText) handlers::PlaceFieldToken(*this, page, dc, static_cast<int>(token));
  if (TagMayHoldCaretStyle(page, start, end)) RecordCaretStyleAtTag(page, start, end);
  page.m_nPos = start;
  page.m_nTagEnd = tag.close;
  m_Checkpoints.readEnd = std::max(m_Checkpoints.readEnd, tag.close);
  page.m_bTagPlaced = 1;
  RunTagHandler(page, dc, clip, tag.name, tag.bareName, tag.closing, tag.cellContent,
                RememberedTags::HandlerOf(tag, HandlerIndexForMode(m_Display.m_nBrowserMode)), tag.attrs);
  for (int n = 0; page.m_bRelayout && n < kMaxTagRestarts; ++n) {
    page.m_nTagEnd = ScanTagAt(text, length, page.m_nPos, name, attrs);
    DispatchTag(page, dc, clip, name, attrs);
  }
  page.m_bTagPlaced = 0;
  // A tag that placed something ends the word (a line may break behind an image).
  if (page.m_nX != x) page.m_nWordToken = -1;
  page.m_nPos = std::max(page.m_nTagEnd + 1, page.m_nPos + 1);
}

void CQuorinView::DispatchTag(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, std::string& name,
                              const std::string& attrs) {
  for (char& c : name) c = AsciiLower(c);
  const bool closing = !name.empty() && name[0] == '/';
  // A start tag's name is its bare name already: only an end tag's is copied without its '/'.
  std::string endTagName;
  if (closing) endTagName.assign(name, 1);
  const std::string& bare = closing ? endTagName : name;
  const bool cellContent = !closing && page.m_nTableIndex >= 0 && !page.m_bCellOpen && IsCellContentTag(bare);
  const TagHandlerEntry* entry = HandlerIndexForMode(m_Display.m_nBrowserMode).Find(bare);
  RunTagHandler(page, dc, clip, name, bare, closing, cellContent, entry, attrs);
}

// The widths of a text run's bytes, written to the page's per-byte lists
// with the line height `h`; the run's width. `plain`: its bytes are
// printable (33..126) without an '&'. `font` (the one g_CharWidths is of)
// measures the characters beyond Windows-1252 that references name.
[[gnu::always_inline]] inline int MeasureRun(PageRecord& page, const char* text, int start, int end, bool plain,
                                             int h, const plat::Font& font) {
  int width = 0;
  // Held in locals: the loop's stores then need no reload of the lists'
  // places, nor a step over their gap.
  int* const charWidths = page.m_CharWidths.PointerFor(static_cast<size_t>(start), static_cast<size_t>(end));
  int* const charHeights = page.m_CharHeights.PointerFor(static_cast<size_t>(start), static_cast<size_t>(end));
  const int* const glyphWidths = g_CharWidths;
  if (plain) {
    for (int i = start; i < end; ++i) {
      const int w = glyphWidths[static_cast<unsigned char>(text[i]) - 32];
      charWidths[i] = w, charHeights[i] = h;
      width += w;
    }
    return width;
  }
  for (int i = start; i < end;) {
    int code = static_cast<unsigned char>(text[i]);
    if (code != '&') {
      const int w = code >= 32 ? glyphWidths[code - 32] : 0;
      charWidths[i] = w, charHeights[i] = h;
      width += w;
      ++i;
      continue;
    }
    int covered = 1;
    // The bytes the entity covers get no width just below (DecodeEntity would clear them first).
    code = DecodeEntityAt(page.m_pPageText, page.m_nPageTextLength, i, covered);
    covered = std::max(1, std::min(covered, end - i));
    const int w = CodeWidth(code, glyphWidths, font);
    charWidths[i] = w, charHeights[i] = h;
    for (int k = i + 1; k < i + covered; ++k) charWidths[k] = 0, charHeights[k] = 0;
    width += w;
    i += covered;
  }
  return width;
}

// Written into the token loop, its only caller: most tokens are text runs,
// and the call cost as much as a short run's layout.
[[gnu::always_inline]] inline void CQuorinView::LayoutText(PageRecord& page, plat::Dc& dc, const plat::Rect& clip,
                                                           const char* text, int length, int start, int end,
                                                           TextRunKind kind, MeasuredRuns* measured) {
  const int token = page.m_nToken;
  page.m_nPos = end;
  if (page.m_nHiddenTextDepth != 0 || !page.m_bTextVisible) {
    if (page.m_bCollectCaption && page.m_nHiddenTextDepth > 0) {
      page.m_strCaption.append(text + start, static_cast<size_t>(end - start));
      page.m_strCaption += ' ';
    }
    ClearTokenPlace(page, token);
    // Hidden text measures nothing: not the widths its bytes had where an
    // earlier walk showed them (a caret in it stands at the run's start).
    ClearRunMetrics(page, start, end);
    return;
  }
  const unsigned char first = static_cast<unsigned char>(text[start]);
  if (IsSeparatorByte(first)) {
    // A separator token: white space the walk did not skip (no wrapping) or another byte.
    page.m_TokenX[token] = page.m_nX, page.m_TokenY[token] = page.m_nY, page.m_TokenLine[token] = page.m_nLine;
    page.m_TokenHeight[token] = page.m_nLineHeight, page.m_TokenTop[token] = page.m_nY;
    page.m_TokenWidth[token] = page.m_TokenStyle[token] = page.m_TokenBoxHeight[token] = 0;
    if (page.m_bFieldText) handlers::PlaceFieldToken(*this, page, dc, token);
    const int h = page.m_nLineHeight, asc = page.m_nAscent;
    // Only a space outside a field is measured: the others keep no width an
    // earlier walk gave their bytes, or bytes that stood there before an edit.
    if (first != ' ' || page.m_bWrap || page.m_bFieldText) ClearRunMetrics(page, start, end);
    if (first == ' ' && !page.m_bWrap) {
      if (page.m_bFieldText) {
        MovePenAndWidest(page, page.m_nSpaceWidth, 0, h);
        return;
      }
      const int w = g_CharWidths[0];
      page.m_CharWidths[start] = w, page.m_CharHeights[start] = h;
      page.m_TokenWidth[token] = w;
      page.m_TokenStyle[token] = page.m_nStyleFlags & 0xFFFF;
      MovePenAndWidest(page, w, -asc, h - asc);
    } else if (!page.m_bWrap && PreformattedLineEnd(text, length, start)) {
      BreakLine(page, dc, 1, 0);
    }
    return;  // other separators take no room
  }
  // A text run: its place is written once it has one.
  // OpenCellForContent's first test, asked here: a run inside a table is mostly in an open cell.
  if (page.m_nTableIndex >= 0 && !page.m_bCellOpen) OpenCellForContent(page, dc, clip);
  const int h = page.m_nLineHeight, asc = page.m_nAscent;
  int width = 0;
  const int* const glyphWidths = g_CharWidths;
  if (!measured) {
    width = MeasureRun(page, text, start, end, kind == TextRunKind::kPlain, h, dc.GetFont());
  } else if (kind == TextRunKind::kScanned) {
    width = MeasureRun(page, text, start, end, false, h, dc.GetFont());
    measured->Unnumber(text, start, end, length);
  } else if (!measured->Find(token, start, end, glyphWidths, h, width)) {
    width = MeasureRun(page, text, start, end, kind == TextRunKind::kPlain, h, dc.GetFont());
    measured->Note(token, start, end, glyphWidths, h, width);
  }

  page.m_TokenWidth[token] = width, page.m_TokenHeight[token] = h;
  page.m_TokenStyle[token] = page.m_nStyleFlags & 0xFFFF;
  int resume = -1;
  // WrapRun's own first test, asked here: most runs fit on the line.
  if (RunPassesLineEnd(page, width) && WrapRun(page, dc, width, resume) && resume >= 0) {
    // The nobr run starts again on the new line, from behind its tag; this
    // token keeps its size but takes no place.
    page.m_TokenX[token] = page.m_TokenY[token] = page.m_TokenLine[token] = 0;
    page.m_TokenTop[token] = page.m_TokenBoxHeight[token] = 0;
    page.m_nPos = resume;
    return;
  }
  page.m_nPos = end;
  page.m_TokenX[token] = page.m_nX, page.m_TokenY[token] = page.m_nY, page.m_TokenLine[token] = page.m_nLine;
  if (RunMayHoldCaretStyle(page, start, end)) RecordCaretStyleInRun(page, start, end);
  int top = -asc, bottom = h - asc;
  if (page.m_nStyleFlags & kStyleSup) top = -asc - h / 2, bottom = h - h / 2 - asc;
  else if (page.m_nStyleFlags & kStyleSub) top = h / 2 - asc, bottom = h + h / 2 - asc;
  if (page.m_nWordToken < 0) {
    page.m_nWordToken = token, page.m_nWordX = page.m_nX, page.m_nWordLineMaxX = page.m_nLineMaxX;
    page.m_nWordLineTop = page.m_nLineTop, page.m_nWordLineBottom = page.m_nLineBottom;
  }
  // The box the paint walk draws: its top is known once the line's height is.
  page.m_TokenTop[token] = page.m_nY;
  page.m_TokenBoxHeight[token] = h;
  if (!page.m_bFieldText) page.m_LineBoxes.push_back({token, top, PageRecord::kTextBox, 0});
  else handlers::PlaceFieldToken(*this, page, dc, token);
  MovePenAndWidest(page, width, top, bottom);
}

void CQuorinView::LayoutTokens(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const char* text,
                               int length) {
  const bool recording = m_Checkpoints.recording && &page == &m_Page;
  // Only the view's own page is walked often enough to pay for remembering its tags.
  const bool rememberTags = &page == &m_Page;
  MeasuredRuns* const measured = rememberTags ? &m_MeasuredRuns : nullptr;
  // Room for reading a tag (remembered or not), and for the tags a handler sends the walk back to.
  RememberedTags::Tag readTag;
  std::string tagName, tagAttrs;
  // Where the walk next tries to take the last layout's end over or records
  // a resumable point, for the table index it was worked out at (inside a
  // table no point is resumable). Every token asks; the answer changes only
  // where those tests run and where a table opens or closes.
  int stopPos = INT_MAX, stopTable = page.m_nTableIndex;
  const auto nextStop = [&] {
    stopPos = INT_MAX, stopTable = page.m_nTableIndex;
    if (!recording) return;
    if (m_Checkpoints.splice.armed) stopPos = m_Checkpoints.splice.nextPos;
    if (page.m_nTableIndex < 0) stopPos = std::min(stopPos, m_Checkpoints.nextPos);
  };
  nextStop();
  while (page.m_nPos < length) {
    if (page.m_nPos >= stopPos || page.m_nTableIndex != stopTable) {
      if (recording && m_Checkpoints.splice.armed && page.m_nPos >= m_Checkpoints.splice.nextPos &&
          TrySplice(m_Checkpoints, page, m_Layout, dc)) {
        m_MeasuredRuns.Forget();  // the per-byte lists behind the edit moved
        return;
      }
      // Inside a table no point is resumable: a whole page in one cell would ask at every token.
      if (recording && page.m_nPos >= m_Checkpoints.nextPos && page.m_nTableIndex < 0 &&
          RecordLayoutCheckpoint(page) && m_Checkpoints.stop.ReachedAt(page)) {
        // The rest of the page goes on from this point, in a later slice.
        m_Checkpoints.unfinished = true;
        m_Checkpoints.hasEnd = false;
        return;
      }
      nextStop();
    }
    page.m_bPrevBlockToken = page.m_bBlockToken;
    page.m_bBlockToken = 0;
    if (page.m_bWrap) {
      int p = page.m_nPos;
      if (SkipWhitespace(text, p, length)) {
        page.m_nWordToken = -1;  // white space: a line may break here
        // A space after a word that ends at the right margin goes past it: it
        // widens its line, but the page only up to the margin, as it is no
        // content to scroll to.
        if (page.m_nX > page.m_nLineStartX) {
          MovePen(page, page.m_nSpaceWidth, -page.m_nAscent, page.m_nLineHeight - page.m_nAscent);
          page.m_nMaxX = std::max(page.m_nMaxX, std::min(page.m_nX, page.m_nRightMargin));
        }
      }
      page.m_nPos = p;
    }
    const int token = page.m_nToken;
    GrowTokenArrays(page, token);
    page.m_TokenStart[token] = page.m_nPos;
    // As the paint walk meets the token: a tag's mark or list number too.
    page.m_TokenLook[token] = m_Layout.m_TokenLooks.Of(g_CharWidths, dc.GetTextColor(), page.m_bInForm);
    if (page.m_nPos >= length) {
      page.m_TokenEnd[token] = -1;
      ClearTokenPlace(page, token);
      break;
    }
    const int start = page.m_nPos;
    int end = start;
    // A text run, the most common token, and a tag outside raw text are read
    // here (a tag once, for its end and its contents); every other kind by the scanner.
    const auto first = static_cast<unsigned char>(text[start]);
    RememberedTags::Tag* tag = nullptr;
    TextRunKind runKind = TextRunKind::kScanned;
    if (IsPrintableByte(first) && first != '<') {
      bool ampersand = true;
      end = TextRunEnd(text, start, length, &ampersand);
      runKind = ampersand ? TextRunKind::kWithEntities : TextRunKind::kPlain;
    } else if (first == '<' && !page.m_bRawText) {
      if (rememberTags) tag = &m_RememberedTags.Read(token, text, length, start, readTag);
      else RememberedTags::ReadInto(readTag, text, length, start), tag = &readTag;
      end = tag->end;
    } else {
      ScanToken(text, end, length, page, nullptr, 0);
    }
    m_Checkpoints.readEnd = std::max(m_Checkpoints.readEnd, end);
    page.m_TokenEnd[token] = end;
    // A tag read above, or one raw text ended at (the scanner read it, not its contents).
    if (tag ? end - start > 1 : text[start] == '<' && !page.m_bRawText && end - start > 1) {
      if (!tag) RememberedTags::ReadInto(readTag, text, length, start), tag = &readTag;
      LayoutTag(page, dc, clip, text, length, *tag, tagName, tagAttrs);
      // A '<' without a '>' ends where the walk goes on, not at the end of the text.
      if (!page.m_bRelayout && page.m_nPos > start && page.m_nPos < end) page.m_TokenEnd[token] = page.m_nPos;
    } else {
      LayoutText(page, dc, clip, text, length, start, end, runKind, measured);
    }
    // After a nobr restart the token number is the restored one: counting on
    // from it skips the nobr tag itself.
    ++page.m_nToken;
    page.m_nTokenCount = std::max(page.m_nTokenCount, page.m_nToken);
  }
}

namespace {

// At most how many tokens (tags, and runs of other bytes between
// separators) a text holds.
size_t EstimateTokens(const char* text, int length) {
  size_t tokens = 0;
  bool inRun = false;
  for (int i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '<') ++tokens, inRun = false;
    else if (c == '>' || IsSeparatorByte(c)) inRun = false;
    else if (!inRun) ++tokens, inRun = true;
  }
  return tokens;
}

}  // namespace

// A view's first walk over a page fills lists as long as the page's tokens:
// grown by doubling, each step would take a new block of memory, copy the
// last one over and touch every page of it again, which costs a long page
// more than the walk itself. They take their room once instead.
void CQuorinView::ReserveForFirstWalk(const char* text, int length, PageRecord& page) {
  const size_t tokens = EstimateTokens(text, length);
  m_RememberedTags.Reserve(tokens);
  m_MeasuredRuns.Reserve(tokens);
  ReserveTokenArrays(page, static_cast<int>(tokens));
}

void CQuorinView::LayoutPass(const char* text, int length, plat::Rect&, const plat::Rect& clip, plat::Dc& dc,
                             PageRecord& page) {
  page.m_nTokenCount = 0;
  if (&page == &m_Page && m_RememberedTags.Empty()) ReserveForFirstWalk(text, length, page);
  // The text the last walks read, compared once here for the run widths and the tags they read.
  if (&page == &m_Page && !m_MeasuredRuns.BeginLayout(text, length)) m_RememberedTags.TextMayDiffer();
  ContinueLayoutPass(text, length, clip, dc, page);
}

void CQuorinView::ContinueLayoutPass(const char* text, int length, const plat::Rect& clip, plat::Dc& dc,
                                     PageRecord& page) {
  // The end of a text without a body end tag closes its open field and
  // tables as that tag would; a table laid out again there goes back to its
  // start tag.
  do {
    LayoutTokens(page, dc, clip, text, length);
    CloseOpenField(page, dc, clip);
    if (page.m_nTableIndex >= 0) CloseOpenTables(page, dc, clip);
  } while (page.m_bRelayout && page.m_nPos < length);
  UpdateTitle(page, text, length);
}

void CQuorinView::UpdateTitle(PageRecord& page, const char* text, int length) {
  std::string title;
  if (page.m_nTitleStart >= 0 && page.m_nTitleEnd >= 0 && page.m_nTitleStart < page.m_nTitleEnd &&
      page.m_nTitleEnd <= length) {
    const char* gt = std::find(text + page.m_nTitleStart, text + page.m_nTitleEnd, '>');
    if (gt < text + page.m_nTitleEnd) title.assign(gt + 1, text + page.m_nTitleEnd);
  }
  if (&page != &m_Page || title == m_Layout.m_strTitle) return;
  m_Layout.m_strTitle = title;
  if (plat::Document* doc = GetDocument())
    for (plat::FrameWnd* frame : plat::FramesOf(*doc)) frame->OnUpdateFrameTitle(true);
}
