#pragma once
// Drawing in page coordinates: each primitive subtracts the page's scroll
// origin and keeps y within -16000..16000, so a line far below the visible
// area is clamped or skipped, never wrapped around.

#include <string>
#include <string_view>

#include "platform/gdi/dc.h"

class CQuorinView;
struct PageRecord;
struct CaretState;
struct PaintState;

// Characters of page text as drawn (entities decoded): Windows-1252 bytes,
// until a reference names a character beyond Windows-1252; from then on
// `codes` holds every character (Dc::TextOutCodes) and `bytes` no more.
struct DrawnText {
  std::string bytes;
  std::u32string codes;
  // Adds the character of code `code` (as DecodeEntityAt gives it): codes
  // below 32 are not drawn.
  void Append(int code) {
    if (code < 32) return;
    if (code <= 255 && codes.empty()) {
      bytes += static_cast<char>(code);
      return;
    }
    if (codes.empty())
      for (char b : bytes) codes += static_cast<unsigned char>(b);
    codes += static_cast<char32_t>(code);
  }
  bool empty() const { return bytes.empty() && codes.empty(); }
  size_t size() const { return codes.empty() ? bytes.size() : codes.size(); }
};
// Draws the characters at device point (x, y).
void TextOutDrawn(plat::Dc& dc, int x, int y, const DrawnText& text);
// An attribute value drawn as text (a field's value, a button's label, a
// picture's alt text), as a browser draws it: each reference as the
// character it names.
DrawnText DrawnValue(std::string_view pageText);
// User text (UTF-8, as a followed address holds it) as drawn.
DrawnText DrawnCharacters(std::string_view utf8);
// The width of the characters in the font selected in `dc`.
int DrawnWidth(const plat::Dc& dc, const DrawnText& text);

void DrawPageText(CQuorinView& view, PageRecord& page, plat::Dc& dc, int x, int y, std::string_view text);
void DrawPageText(CQuorinView& view, PageRecord& page, plat::Dc& dc, int x, int y, const DrawnText& text);
// Whether text at page y is near enough to the visible band to be drawn.
bool PageTextInBand(const PageRecord& page, int y);
void DrawPageLine(PageRecord& page, plat::Dc& dc, int x1, int y1, int x2, int y2);
void DrawPageEdgesLeftBottom(PageRecord& page, plat::Dc& dc, int x1, int y1, int x2, int y2);
void DrawPageFrameRect(PageRecord& page, plat::Dc& dc, int x1, int y1, int x2, int y2);
void DrawPageRectangle(PageRecord& page, plat::Dc& dc, int x1, int y1, int x2, int y2);
void DrawPageEllipse(PageRecord& page, plat::Dc& dc, int x1, int y1, int x2, int y2);
void DrawPageFocusRect(PageRecord& page, plat::Dc& dc, plat::Rect r);
void DrawPageTextInRect(PageRecord& page, plat::Dc& dc, std::string_view text, plat::Rect& r, unsigned format);
// Drawn characters: those beyond Windows-1252 make one line, read as with DT_NOPREFIX.
void DrawPageTextInRect(PageRecord& page, plat::Dc& dc, const DrawnText& text, plat::Rect& r, unsigned format);
bool PatBltPage(PageRecord& page, plat::Dc& dc, int x, int y, int w, int h, uint32_t rop);
void MoveToPage(PageRecord& page, plat::Dc& dc, int x, int y);
void LineToPage(PageRecord& page, plat::Dc& dc, int x, int y);
bool BitBltPage(PageRecord& page, plat::Dc& dc, int x, int y, int w, int h, plat::Dc& src, int sx, int sy,
                uint32_t rop);
bool StretchBltPage(PageRecord& page, plat::Dc& dc, int x, int y, int w, int h, plat::Dc& src, int sx, int sy,
                    int sw, int sh, uint32_t rop);
bool DrawPageDib(PageRecord& page, plat::Dc& dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                 const plat::DibRows& rows, uint32_t rop);
void FillPageRectWithBrush(PageRecord& page, plat::Dc& dc, plat::Rect r, const plat::Brush& brush);

// Caret and selection marks: inverted (or filled with the caret colour) at
// page coordinates; nothing while printing.
void FillPageRect(const PaintState& paint, const CaretState& caret, const PageRecord& page, plat::Dc& dc, int x, int y,
                  int width, int height);

// The caret bar, `height` high with its top left corner at (x, y).
constexpr int kCaretBarWidth = 2;
void DrawCaretBar(const PaintState& paint, const CaretState& caret, const PageRecord& page, plat::Dc& dc, int x, int y,
                  int height);
// The caret met by the walk: its bar drawn where the layout placed the caret
// (m_ptCaret; the walk never works out a place of its own), and a record
// that this walk drew it, and where (m_bCaretDrawn, m_ptCaretBar).
void PlaceCaretBar(PaintState& paint, const CaretState& caret, PageRecord& page, plat::Dc& dc, int height);
// The same record where a selection starts at the caret: the marked
// characters or object show the caret, no bar does.
void RecordCaretPlace(PaintState& paint, PageRecord& page);

// Tiles the background image of the paint state over `clipBox` (window
// coordinates) so that tiles sit at multiples of the image size in page
// coordinates.
void PaintBackgroundTiles(const PaintState& paint, const PageRecord& page, plat::Dc& dc, const plat::Rect& clipBox);
