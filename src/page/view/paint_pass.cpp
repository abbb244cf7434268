// The paint walk over the arrays the layout built, and the drawing
// primitives in page coordinates.
#include "page/view/paint_pass.h"

#include <algorithm>

#include "page/engine/ascii_text.h"
#include "page/engine/entities.h"
#include "page/engine/table_tags.h"
#include "page/engine/tag_scanner.h"
#include "platform/os/cp1252.h"
#include "page/view/handlers_common.h"
#include "page/view/page_sound.h"
#include "page/view/preformatted.h"
#include "page/view/quorin_view.h"
#include "page/view/state/caret_state.h"
#include "page/view/state/paint_state.h"
#include "page/view/tag_handler_support.h"

namespace {

constexpr int kFarY = 16000;
// Lines the layout may have started between two tokens of a walk (the ends
// of a line and a word moved to the next).
constexpr int kMaxLinesBetweenTokens = 4;

int ClampY(int y) { return std::clamp(y, -kFarY, kFarY); }
int OriginX(const PageRecord& p) { return p.m_ptScrollOrigin[0]; }
int OriginY(const PageRecord& p) { return p.m_ptScrollOrigin[1]; }
int Band(const PageRecord& p) { return p.m_rcClient[3] - p.m_rcClient[1]; }

// Both ends below the visible band or both above it.
bool Skipped(const PageRecord& p, int y1, int y2) {
  const int band = Band(p);
  return (y1 > band && y2 > band) || (y1 < 0 && y2 < 0);
}

bool Far(int y) { return y < -kFarY || y > kFarY; }

// Whether no caret bar waits to be drawn above page y `bottom`. The walk
// draws the bar at its place the layout gave it, but only when it meets
// what draws it: a caret behind a line's last word (trailing spaces before
// end tags) is drawn by the next tag that passes it, or by the walk's end,
// which may both lie below a band whose line holds the bar.
bool CaretBarDrawnAbove(const PageRecord& page, int bottom) {
  return page.m_nCaret < 0 || page.m_bCaretDrawn || page.m_ptCaret[1] >= bottom;
}

struct PageShape {
  int x1, y1, x2, y2;
};

PageShape ToDevice(const PageRecord& p, int x1, int y1, int x2, int y2) {
  return {x1 - OriginX(p), ClampY(y1 - OriginY(p)), x2 - OriginX(p), ClampY(y2 - OriginY(p))};
}

// The characters of page text from `start` to `end` as drawn.
DrawnText DecodeRun(const char* text, int length, int start, int end) {
  DrawnText out;
  out.bytes.reserve(static_cast<size_t>(end - start));
  for (int i = start; i < end;) {
    int covered = 1;
    int code = static_cast<unsigned char>(text[i]);
    if (code == '&') {
      code = DecodeEntityAt(text, length, i, covered);
      covered = std::max(1, std::min(covered, end - i));
    }
    out.Append(code);
    i += covered;
  }
  return out;
}

}  // namespace

void TextOutDrawn(plat::Dc& dc, int x, int y, const DrawnText& text) {
  if (text.codes.empty())
    dc.TextOut(x, y, text.bytes);
  else
    dc.TextOutCodes(x, y, text.codes);
}

DrawnText DrawnValue(std::string_view pageText) { return DrawnCharacters(PageTextToUserText(pageText)); }

DrawnText DrawnCharacters(std::string_view shown) {
  DrawnText out;
  for (size_t i = 0; i < shown.size();) {
    bool legacyByte = false;
    const char32_t character = NextUserCodePoint(shown, i, legacyByte);
    const int code = plat::UnicodeToCp1252(character);
    out.Append(code >= 0 ? code : static_cast<int>(character));
  }
  return out;
}

int DrawnWidth(const plat::Dc& dc, const DrawnText& text) {
  if (text.codes.empty()) return dc.GetTextExtent(text.bytes).cx;
  int width = 0;
  for (char32_t code : text.codes) width += dc.GetFont().CharWidth(static_cast<int>(code));
  return width;
}

bool PageTextInBand(const PageRecord& page, int y) {
  const int dy = y - OriginY(page);
  return dy >= -1000 && dy <= Band(page) + 1000;
}

void DrawPageText(CQuorinView&, PageRecord& page, plat::Dc& dc, int x, int y, std::string_view text) {
  if (!PageTextInBand(page, y)) return;
  dc.TextOut(x - OriginX(page), y - OriginY(page), text);
}

void DrawPageText(CQuorinView&, PageRecord& page, plat::Dc& dc, int x, int y, const DrawnText& text) {
  if (!PageTextInBand(page, y)) return;
  TextOutDrawn(dc, x - OriginX(page), y - OriginY(page), text);
}

void DrawPageLine(PageRecord& page, plat::Dc& dc, int x1, int y1, int x2, int y2) {
  PageShape s = ToDevice(page, x1, y1, x2, y2);
  if (Skipped(page, s.y1, s.y2)) return;
  dc.MoveTo(s.x1, s.y1);
  dc.LineTo(s.x2, s.y2);
}

void DrawPageEdgesLeftBottom(PageRecord& page, plat::Dc& dc, int x1, int y1, int x2, int y2) {
  PageShape s = ToDevice(page, x1, y1, x2, y2);
  if (Skipped(page, s.y1, s.y2)) return;
  dc.MoveTo(s.x1, s.y1);
  dc.LineTo(s.x1, s.y2);
  dc.LineTo(s.x2, s.y2);
}

void DrawPageFrameRect(PageRecord& page, plat::Dc& dc, int x1, int y1, int x2, int y2) {
  PageShape s = ToDevice(page, x1, y1, x2, y2);
  if (Skipped(page, s.y1, s.y2)) return;
  dc.Polyline({{s.x1, s.y1}, {s.x2, s.y1}, {s.x2, s.y2}, {s.x1, s.y2}, {s.x1, s.y1}});
}

void DrawPageRectangle(PageRecord& page, plat::Dc& dc, int x1, int y1, int x2, int y2) {
  PageShape s = ToDevice(page, x1, y1, x2, y2);
  if (!Skipped(page, s.y1, s.y2)) dc.Rectangle({s.x1, s.y1, s.x2, s.y2});
}

void DrawPageEllipse(PageRecord& page, plat::Dc& dc, int x1, int y1, int x2, int y2) {
  PageShape s = ToDevice(page, x1, y1, x2, y2);
  if (!Skipped(page, s.y1, s.y2)) dc.Ellipse({s.x1, s.y1, s.x2, s.y2});
}

void DrawPageFocusRect(PageRecord& page, plat::Dc& dc, plat::Rect r) {
  PageShape s = ToDevice(page, r.left, r.top, r.right, r.bottom);
  // The dots keep their place on the page, not in the window: pixels a
  // scroll moves by an odd number of pixels keep the dots a paint at the
  // new place draws.
  const plat::Point org = dc.SetBrushOrg({-OriginX(page), -OriginY(page)});
  dc.DrawFocusRect({s.x1, s.y1, s.x2, s.y2});
  dc.SetBrushOrg(org);
}

void DrawPageTextInRect(PageRecord& page, plat::Dc& dc, std::string_view text, plat::Rect& r, unsigned format) {
  PageShape s = ToDevice(page, r.left, r.top, r.right, r.bottom);
  plat::Rect d{s.x1, s.y1, s.x2, s.y2};
  dc.DrawText(text, d, format);
  r.right = r.left + d.Width();
  r.bottom = r.top + d.Height();
}

void DrawPageTextInRect(PageRecord& page, plat::Dc& dc, const DrawnText& text, plat::Rect& r, unsigned format) {
  if (text.codes.empty()) return DrawPageTextInRect(page, dc, text.bytes, r, format);
  // Characters beyond Windows-1252, which the device's DrawText does not
  // take: one line, placed in r as DrawText places one.
  const int width = DrawnWidth(dc, text), height = dc.GetTextMetrics().tmHeight;
  if (format & plat::DT_CALCRECT) {
    r.right = r.left + width;
    r.bottom = r.top + height;
    return;
  }
  int x = r.left, y = r.top;
  if (format & plat::DT_CENTER) x += (r.Width() - width) / 2;
  else if (format & plat::DT_RIGHT) x = r.right - width;
  if ((format & plat::DT_SINGLELINE) && (format & plat::DT_VCENTER)) y += (r.Height() - height) / 2;
  else if ((format & plat::DT_SINGLELINE) && (format & plat::DT_BOTTOM)) y = r.bottom - height;
  const PageShape s = ToDevice(page, r.left, r.top, r.right, r.bottom);
  const bool clip = !(format & plat::DT_NOCLIP);
  if (clip) dc.SaveDC(), dc.IntersectClipRect({s.x1, s.y1, s.x2, s.y2});
  dc.TextOutCodes(x - OriginX(page), ClampY(y - OriginY(page)), text.codes);
  if (clip) dc.RestoreDC(-1);
}

bool PatBltPage(PageRecord& page, plat::Dc& dc, int x, int y, int w, int h, uint32_t rop) {
  const int dy = y - OriginY(page);
  if (Far(dy)) return true;
  return dc.PatBlt(x - OriginX(page), dy, w, h, rop);
}

void MoveToPage(PageRecord& page, plat::Dc& dc, int x, int y) {
  dc.MoveTo(x - OriginX(page), ClampY(y - OriginY(page)));
}

void LineToPage(PageRecord& page, plat::Dc& dc, int x, int y) {
  dc.LineTo(x - OriginX(page), ClampY(y - OriginY(page)));
}

bool BitBltPage(PageRecord& page, plat::Dc& dc, int x, int y, int w, int h, plat::Dc& src, int sx, int sy,
                uint32_t rop) {
  const int dy = y - OriginY(page);
  if (Far(dy)) return true;
  return dc.BitBlt(x - OriginX(page), dy, w, h, src, sx, sy, rop);
}

bool StretchBltPage(PageRecord& page, plat::Dc& dc, int x, int y, int w, int h, plat::Dc& src, int sx, int sy,
                    int sw, int sh, uint32_t rop) {
  const int dy = y - OriginY(page);
  if (Far(dy)) return true;
  return dc.StretchBlt(x - OriginX(page), dy, w, h, src, sx, sy, sw, sh, rop);
}

bool DrawPageDib(PageRecord& page, plat::Dc& dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                 const plat::DibRows& rows, uint32_t rop) {
  const int dy = y - OriginY(page);
  if (Far(dy)) return true;
  return dc.StretchDIBits(x - OriginX(page), dy, w, h, sx, sy, sw, sh, rows, rop) > 0;
}

void FillPageRectWithBrush(PageRecord& page, plat::Dc& dc, plat::Rect r, const plat::Brush& brush) {
  PageShape s = ToDevice(page, r.left, r.top, r.right, r.bottom);
  dc.FillRect({s.x1, s.y1, s.x2, s.y2}, brush);
}

void FillPageRect(const PaintState& paint, const CaretState& caret, const PageRecord& page, plat::Dc& dc, int x, int y,
                  int width, int height) {
  if (paint.m_bPrinting) return;
  const plat::Rect r{x - OriginX(page), ClampY(y - OriginY(page)), x - OriginX(page) + width,
                     ClampY(y - OriginY(page) + height)};
  if (caret.m_bInvertCaret)
    dc.InvertRect(r);
  else
    dc.FillRect(r, plat::Brush::Solid(caret.m_crCaret));
}

void DrawCaretBar(const PaintState& paint, const CaretState& caret, const PageRecord& page, plat::Dc& dc, int x, int y,
                  int height) {
  FillPageRect(paint, caret, page, dc, x, y, kCaretBarWidth, height);
}

void PlaceCaretBar(PaintState& paint, const CaretState& caret, PageRecord& page, plat::Dc& dc, int height) {
  if (paint.m_nCaretFontHeight > 0) height = paint.m_nCaretFontHeight;
  DrawCaretBar(paint, caret, page, dc, page.m_ptCaret[0], page.m_ptCaret[1], height);
  RecordCaretPlace(paint, page);
  paint.m_nCaretBarHeight = height;
  paint.m_bCaretBarDrawn = true;
}

void RecordCaretPlace(PaintState& paint, PageRecord& page) {
  paint.m_ptCaretBar = {page.m_ptCaret[0], page.m_ptCaret[1]};
  paint.m_nCaretBarHeight = 0;
  page.m_bCaretDrawn = 1;
}

void PaintBackgroundTiles(const PaintState& paint, const PageRecord& page, plat::Dc& dc, const plat::Rect& clipBox) {
  const int w = paint.m_BgTile.width, h = paint.m_BgTile.height;
  const int ox = page.m_ptScrollOrigin[0], oy = page.m_ptScrollOrigin[1];
  const int startX = -(ox % w), startY = -(oy % h);
  for (int y = startY; y < clipBox.bottom; y += h) {
    if (y + h <= clipBox.top) continue;
    for (int x = startX; x < clipBox.right; x += w)
      if (x + w > clipBox.left) dc.StretchDIBits(x, y, w, h, 0, 0, w, h, paint.m_BgTile);
  }
}

// ---- The paint walk

void CQuorinView::PaintTextRun(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const char* text, int length,
                               int token) {
  const int start = page.m_TokenStart[token], end = page.m_TokenEnd[token];
  const int h = page.m_nLineHeight;
  const int flags = page.m_nStyleFlags;
  const bool noSelection = page.m_nSelEnd < 0;
  const int caret = page.m_nCaret, selEnd = page.m_nSelEnd;
  // Drawn where the layout placed it (a select's or text area's text inside the field's box).
  const int top = page.m_TokenTop[token], x0 = page.m_nX;
  int cut = end;
  bool shown = true;
  if (page.m_bFieldText) {  // cut at the box's edges
    handlers::FieldTextPlace place;
    shown = handlers::PlaceFieldText(*this, page, dc, place);
    if (top + h > place.bottom) shown = false;
    for (int x = x0, i = start; i < end; x += page.m_CharWidths[i], ++i)
      if (x + page.m_CharWidths[i] > place.right) {
        cut = i;
        break;
      }
  }
  RecordCaretStyleInRun(page, start, end);
  const bool hiddenBlink = m_Browse.m_bBrowseMode && (flags & kStyleBlink) && !m_Caret.m_bBlinkOn;
  // In a browse view marquee text moves inside its box.
  const bool marqueeText = m_Browse.m_bBrowseMode && (flags & kStyleMarquee);
  // A run far outside the band is not decoded: the walk passes most of a
  // long page's runs on its way.
  if (shown && cut > start && !hiddenBlink && top + h >= clip.top &&
      !(marqueeText && DrawMarqueeText(page, dc, x0, top, DecodeRun(text, length, start, cut))) &&
      PageTextInBand(page, top))
    DrawPageText(*this, page, dc, x0, top, DecodeRun(text, length, start, cut));
  // Caret and selection inside the run (most runs hold neither).
  const bool marked = (caret >= start && caret < end) || (!noSelection && caret < end && selEnd > start);
  int x = x0;
  for (int i = start; marked && i < end; ++i) {
    const int w = page.m_CharWidths[i];
    if (i == caret && !page.m_bCaretDrawn) {
      // With a selection the marked characters show where the caret is.
      if (noSelection) PlaceCaretBar(m_Paint, m_Caret, page, dc, h);
      else RecordCaretPlace(m_Paint, page);
    }
    if (!noSelection && i >= caret && i < selEnd && w > 0) FillPageRect(m_Paint, m_Caret, page, dc, x, top, w, h);
    x += w;
  }
  const int asc = page.m_nAscent;
  int extTop = -asc, extBottom = h - asc;
  if (flags & kStyleSup) extTop = -asc - h / 2, extBottom = h - h / 2 - asc;
  else if (flags & kStyleSub) extTop = h / 2 - asc, extBottom = h + h / 2 - asc;
  AdvancePen(page, dc, page.m_TokenWidth[token], extTop, extBottom);
  const char next = end < length ? text[end] : '\0';
  if (page.m_bWrap && next != '&' && next != '<') {
    if (flags & kStyleLink) DrawPageText(*this, page, dc, page.m_nX, top, " ");
    if (caret == end && noSelection && !page.m_bCaretDrawn) {
      PlaceCaretBar(m_Paint, m_Caret, page, dc, h);
    }
    if (!noSelection && caret <= end && selEnd > end)
      FillPageRect(m_Paint, m_Caret, page, dc, page.m_nX, top, page.m_nSpaceWidth, h);
  } else if (next == '<' && caret == end && noSelection && !page.m_bCaretDrawn &&
             // a caret at an image is drawn once the picture is, which would cover it
             !IsNamedTagAt(std::string_view(text, static_cast<size_t>(length)), end, "img", false)) {
    PlaceCaretBar(m_Paint, m_Caret, page, dc, h);
  }
}

void CQuorinView::PaintPass(const char* text, int length, plat::Rect& pageRect, const plat::Rect& clip,
                            plat::Dc& dc, PageRecord& page) {
  m_bPaintStoppedEarly = false;
  m_Paint.m_nCaretFontHeight = 0;
  m_Paint.m_nSelectStart = -1;
  // A walk making the records at a moved caret leaves, at the layout points
  // it passes before meeting that caret, the records it has there: the next
  // paint for a caret further on starts from them instead of the page's top.
  size_t nextPointToFree = FirstPointToFree(page, pageRect);
  // Each tag's name and attributes, read into the same strings every time.
  std::string name, attrs;
  while (page.m_nToken < page.m_nTokenCount && page.m_nPos < length) {
    const int i = page.m_nToken;
    if (nextPointToFree < m_Checkpoints.points.size()) FreeCaretRecordsAt(nextPointToFree, page);
    const int start = page.m_TokenStart[i], end = page.m_TokenEnd[i];
    if (m_Paint.m_nCaretFontHeight == 0 && page.m_nCaret >= 0 && start >= page.m_nCaret)
      m_Paint.m_nCaretFontHeight = page.m_nLineHeight;
    // The text may have changed since the layout (a source-view edit moves only
    // the caret): never walk past its end.
    if (end < 0 || start >= length || end > length) break;
    page.m_bPrevBlockToken = page.m_bBlockToken;
    page.m_bBlockToken = 0;
    const int prevEnd = i > 0 ? page.m_TokenEnd[i - 1] : 0;
    page.m_nPos = start;
    if (page.m_bWrap && prevEnd < start) {
      const int top = CellTextTop(page);  // moved down with the cell's contents, as the runs are
      const bool spaced = page.m_nX > page.m_nLineStartX;  // white space at a line's start takes no room
      if (spaced && (page.m_nStyleFlags & kStyleLink)) DrawPageText(*this, page, dc, page.m_nX, top, " ");
      // A caret in the white space is drawn where the layout placed it (in
      // the room above a table that follows an empty paragraph, too).
      if (page.m_nCaret >= prevEnd && page.m_nCaret < start && page.m_nSelEnd < 0 && !page.m_bCaretDrawn)
        PlaceCaretBar(m_Paint, m_Caret, page, dc, page.m_nLineHeight);
      if (spaced) page.m_nX += page.m_nSpaceWidth;
    }
    // Only a '<' token needs scanning again: raw text may end at its tag.
    // Outside raw text the tag is read once, for its token's end and its contents.
    int scanned = start, tagEnd = -1;
    if (text[start] == '<' && !page.m_bRawText) tagEnd = ReadTagToken(text, length, start, name, attrs, scanned);
    else if (text[start] == '<') ScanToken(text, scanned, length, page, nullptr, 0);
    if (text[start] == '<' && !page.m_bRawText && scanned - start > 1) {
      RecordCaretStyleAtTag(page, start, end);
      if (tagEnd < 0) tagEnd = ScanTagAt(text, length, start, name, attrs);  // the tag that ended raw text
      page.m_nTagEnd = tagEnd;
      DispatchTag(page, dc, clip, name, attrs);
      if (page.m_bRelayout) break;
      page.m_nPos = std::max(page.m_nTagEnd + 1, start + 1);
    } else {
      PaintTextToken(page, dc, clip, text, length, i, start, end);
    }
    ++page.m_nToken;
    if (page.m_nToken >= page.m_nTokenCount) CloseOpenField(page, dc, clip);
    if (page.m_nToken >= page.m_nTokenCount && page.m_nTableIndex >= 0) CloseOpenTables(page, dc, clip);
    if (page.m_nLeftFloatCount == 0 && page.m_nRightFloatCount == 0 && CaretRecordsDone(page) &&
        CaretBarDrawnAbove(page, clip.bottom) && !m_Paint.m_bPrinting && !page.m_bFieldText &&
        !(page.m_bInForm && FramesFormAtItsEnd(page)) && RestOfPageBelow(page, clip.bottom)) {
      if (page.m_nTableIndex >= 0) DrawFramesOfOpenTables(page, dc);
      m_bPaintStoppedEarly = true;
      break;
    }
  }
  // A walk that ended inside a select (the text changed since the layout)
  // leaves the clip to its box behind.
  handlers::EndSelectClip(*this, page, dc);
}

// The walk records the style, links and elements at the caret and over the
// selection as it meets them (a caret moved since the layout is met here
// first): it may stop only once it went past both and past the end of a
// link around the caret, unless the records it would make are kept for this
// caret, selection and text.
bool CQuorinView::CaretRecordsDone(const PageRecord& page) const {
  if (&page == &m_Page && m_bCaretRecordsKept) return true;
  const bool caretMet = page.m_nCaret < 0 || (page.m_nTableIndex < 0 ? page.m_nCaret < page.m_nPos : page.m_bCaretDrawn);
  return caretMet && page.m_nSelEnd < page.m_nPos && !page.m_bInLinkAtCaret;
}

bool CQuorinView::FramesFormAtItsEnd(const PageRecord& page) const {
  return page.m_bCaretInForm && page.m_bPaintPass && !m_Paint.m_bPrinting && m_Display.m_bShowLineBreaks;
}

// Nothing the walk would still draw reaches above page y `bottom`: outside
// tables, once the pen is below it, by as much as a format mark may rise
// above its line (it stands on the line's baseline in its tag's font, which
// may be taller than anything the line holds: up to the tallest font's
// height). Inside tables the walk may also have to come back up (to the
// next cell of a row), and their frames are drawn at their end tags.
bool CQuorinView::RestOfPageBelow(PageRecord& page, int bottom) {
  const int markRise = handlers::ShowsFormatMarks(*this) ? FontSizePixels(kLargestFontSize) : 0;
  if (page.m_nTableIndex < 0) return bottom + markRise < page.m_nY;
  return OpenTablesEndBelow(page, bottom);
}

void CQuorinView::PaintTextToken(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const char* text,
                                 int length, int i, int start, int end) {
  if (page.m_bCollectCaption && page.m_nHiddenTextDepth > 0) {
    page.m_strCaption.append(text + start, static_cast<size_t>(end - start));
    page.m_strCaption += ' ';
  }
  page.m_nPos = end;
  if (!page.m_bTextVisible || page.m_nHiddenTextDepth != 0) return;
  const unsigned char first = static_cast<unsigned char>(text[start]);
  if (first == '\r' || first == '\n') {
    // A caret before a preformatted line's break stands at the end of that line.
    if (!page.m_bWrap && page.m_nCaret == start && page.m_nSelEnd < 0 && !page.m_bCaretDrawn && !page.m_bFieldText)
      PlaceCaretBar(m_Paint, m_Caret, page, dc, page.m_nLineHeight);
    // Where the layout ended a preformatted line, the paint walk ends it too.
    if (!page.m_bWrap && PreformattedLineEnd(text, length, start)) BreakLine(page, dc, 1, 0);
    return;
  }
  if (!IsSeparatorByte(first)) OpenCellForContent(page, dc, clip);
  // The layout broke the line before this token: the walk follows it there.
  for (int lines = 0; page.m_TokenY[i] > page.m_nY && lines < kMaxLinesBetweenTokens; ++lines) {
    const int y = page.m_nY;
    BreakLine(page, dc, 1, 0);
    if (page.m_nY <= y) break;
  }
  page.m_nX = page.m_TokenX[i];
  if (first == ' ' && !page.m_bWrap) {
    if (page.m_nCaret == start && !page.m_bCaretDrawn && !page.m_bFieldText)
      PlaceCaretBar(m_Paint, m_Caret, page, dc, page.m_nLineHeight);
    const int w = page.m_bFieldText ? page.m_nSpaceWidth : page.m_CharWidths[start];
    AdvancePen(page, dc, w, -page.m_nAscent, page.m_nLineHeight - page.m_nAscent);
    return;
  }
  if (IsSeparatorByte(first)) return;
  PaintTextRun(page, dc, clip, text, length, i);
}
