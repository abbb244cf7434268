/*
 * Looks up system colours in the application's Qt palette and paints push buttons with them as
 * solid rectangles. The palette is read again on each lookup, so a button drawn after a palette
 * change takes the new colours. A button is built from the outside in: two nested one-pixel
 * bevels, with the rectangle shrunk by a pixel after each, then the face in what remains.
 */
#include "platform/ui/owner_draw.h"

#include <QApplication>
#include <QPalette>

namespace plat {
namespace {

ColorRef FromQt(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// One-pixel bevel: top and left in one colour, bottom and right in another.
void Bevel(Dc& dc, const Rect& r, ColorRef topLeft, ColorRef bottomRight) {
  dc.FillSolidRect({r.left, r.top, r.right - 1, r.top + 1}, topLeft);
  dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
  // The top and left strips stop one pixel short, so the top right and bottom left corners belong
  // to these two. For 0,0,10,10 the top strip covers x 0 to 8.
  dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

}  // namespace

ColorRef GetSysColor(int index) {
  const QPalette p = QApplication::palette();
  switch (index) {
    case COLOR_WINDOW: return FromQt(p.color(QPalette::Base));
    case COLOR_WINDOWTEXT: return FromQt(p.color(QPalette::Text));
    case COLOR_HIGHLIGHT: return FromQt(p.color(QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT: return FromQt(p.color(QPalette::HighlightedText));
    case COLOR_BTNFACE: return FromQt(p.color(QPalette::Button));
    case COLOR_BTNSHADOW: return FromQt(p.color(QPalette::Dark));
    case COLOR_GRAYTEXT: return FromQt(p.color(QPalette::Disabled, QPalette::Text));
    case COLOR_BTNTEXT: return FromQt(p.color(QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT: return FromQt(p.color(QPalette::Light));
    case COLOR_3DDKSHADOW: return FromQt(p.color(QPalette::Shadow));
    case COLOR_3DLIGHT: return FromQt(p.color(QPalette::Midlight));
    default: return RGB(0, 0, 0);
  }
}

bool DrawFrameControl(Dc& dc, const Rect& rect, unsigned type, unsigned state) {
  if (type != DFC_BUTTON || !(state & DFCS_BUTTONPUSH) || rect.IsEmpty()) return false;
  Rect r = rect;
  if (state & DFCS_PUSHED) {
    Bevel(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    r.Inflate(-1, -1);
    Bevel(dc, r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  } else {
    Bevel(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    r.Inflate(-1, -1);
    Bevel(dc, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
  }
  r.Inflate(-1, -1);
  // A side of four pixels or less is used up by the bevels, leaving no face to fill.
  if (!r.IsEmpty()) dc.FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
  return true;
}

}  // namespace plat
