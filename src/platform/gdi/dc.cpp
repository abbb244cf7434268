// The state every kind of context shares: selected objects, modes,
// coordinates, clipping with saved states, and text measurement.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace plat {
namespace {

// Zero or less means no override. It is atomic, so one thread may set it while another reads it.
std::atomic<int> g_screenBitsOverride{0};

}  // namespace

void SetScreenBitsPerPixelForTests(int bitsPerPixel) { g_screenBitsOverride = bitsPerPixel; }
int ScreenBitsPerPixel() {
  int v = g_screenBitsOverride.load();
  return v > 0 ? v : 24;
}

Dc::Dc() = default;
Dc::~Dc() = default;

// Like the other selectors, this returns what was selected before, so a caller can select that
// again when done.
Font Dc::SelectFont(const Font& font) { return std::exchange(state_.font, font); }
Pen Dc::SelectPen(const Pen& pen) { return std::exchange(state_.pen, pen); }
Brush Dc::SelectBrush(const Brush& brush) { return std::exchange(state_.brush, brush); }
// The mask drops the top byte, so the stored colour holds only its three channels.
ColorRef Dc::SetTextColor(ColorRef c) { return std::exchange(state_.textColor, c & 0xFFFFFF); }
ColorRef Dc::SetBkColor(ColorRef c) { return std::exchange(state_.bkColor, c & 0xFFFFFF); }
int Dc::SetBkMode(int mode) {
  // An unknown mode changes nothing and returns 0, which is no valid mode, so the caller can tell
  // it from a previous one.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(state_.bkMode, mode);
}
int Dc::SetROP2(int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return std::exchange(state_.rop2, mode);
}
Bitmap Dc::SelectBitmap(const Bitmap&) { return Bitmap(); }

Point Dc::SetViewportOrg(Point origin) { return std::exchange(state_.viewportOrg, origin); }
Point Dc::OffsetViewportOrg(int dx, int dy) {
  Point old = state_.viewportOrg;
  // Goes through the virtual setter, so a context that overrides it sees this move too.
  SetViewportOrg(Point{old.x + dx, old.y + dy});
  return old;
}

int Dc::IntersectClipRect(const Rect& r) {
  Rect device = r;
  device.Normalize();
  // The clip is kept in device coordinates, so moving the origin later does not move it. With the
  // origin at (10, 5), the rectangle 0,0,20,20 is stored as 10,5,30,25.
  device.Offset(state_.viewportOrg.x, state_.viewportOrg.y);
  state_.clip = state_.clipped ? state_.clip.Intersected(device) : device;
  state_.clipped = true;
  return state_.clip.IsEmpty() ? NULLREGION : SIMPLEREGION;
}

int Dc::SelectClipRect(const Rect* r) {
  // Clearing the flag first makes the call below take the rectangle as the whole clip instead of
  // narrowing the old one.
  state_.clipped = false;
  if (!r) return SIMPLEREGION;
  return IntersectClipRect(*r);
}

Rect Dc::GetClipBox() const {
  Size s = GetSurfaceSize();
  Rect box = state_.clipped ? state_.clip : Rect{0, 0, s.cx, s.cy};
  // A measure-only context has a 0 x 0 surface; intersecting with that would empty every clip, so
  // its clip is returned uncut.
  if (state_.clipped && s.cx > 0) box = box.Intersected(Rect{0, 0, s.cx, s.cy});
  box.Offset(-state_.viewportOrg.x, -state_.viewportOrg.y);
  return box;
}

int Dc::SaveDC() {
  saved_.push_back(state_);
  // The number is the depth of the stack after the push, counted from 1, and RestoreDC accepts it.
  return static_cast<int>(saved_.size());
}

bool Dc::RestoreDC(int saved) {
  int n = static_cast<int>(saved_.size());
  // Negative numbers count back from the top: with 3 states saved, -1 gives 3 + 1 - 1 = 3, the
  // latest.
  if (saved < 0) saved = n + 1 + saved;
  if (saved < 1 || saved > n) return false;
  state_ = saved_[saved - 1];
  // The restored state and those saved after it are dropped, so going back to 1 of 3 leaves none.
  saved_.resize(saved - 1);
  return true;
}

// From here on the base versions draw nothing: they track the position or report success, and
// contexts that do draw override them.
Point Dc::MoveTo(Point p) { return std::exchange(state_.position, p); }
void Dc::LineTo(Point p) { state_.position = p; }
void Dc::Rectangle(const Rect&) {}
void Dc::Ellipse(const Rect&) {}
void Dc::Polyline(const std::vector<Point>&) {}
void Dc::Polygon(const std::vector<Point>&) {}
void Dc::FillRect(const Rect&, const Brush&) {}
void Dc::FrameRect(const Rect&, const Brush&) {}
void Dc::InvertRect(const Rect&) {}
void Dc::DrawFocusRect(const Rect&) {}
ColorRef Dc::SetPixel(Point, ColorRef color) { return color; }
ColorRef Dc::GetPixel(Point) const { return 0xFFFFFFFF; }  // CLR_INVALID
bool Dc::PatBlt(int, int, int, int, uint32_t) { return true; }
bool Dc::BitBlt(int, int, int, int, Dc&, int, int, uint32_t) { return true; }
bool Dc::StretchBlt(int, int, int, int, Dc&, int, int, int, int, uint32_t) { return true; }
int Dc::StretchDIBits(int, int, int, int, int, int, int, int sh, const DibRows&, uint32_t) { return sh; }
void Dc::TextOut(int, int, std::string_view) {}
void Dc::TextOutCodes(int, int, std::u32string_view) {}
void Dc::ExtTextOutOpaque(int x, int y, const Rect& opaque, std::string_view text) {
  FillSolidRect(opaque, state_.bkColor);
  // The rectangle is already filled, so the text is drawn transparent to keep it from painting a
  // background of its own. The mode is put back afterwards.
  int mode = state_.bkMode;
  state_.bkMode = TRANSPARENT;
  TextOut(x, y, text);
  state_.bkMode = mode;
}

Size Dc::GetTextExtent(std::string_view text) const {
  return {state_.font.TextWidth(text.data(), static_cast<int>(text.size())), state_.font.GetTextMetrics().tmHeight};
}

int Dc::GetDeviceCaps(int index) const {
  Size s = GetSurfaceSize();
  int bits = ScreenBitsPerPixel();
  switch (index) {
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES: return s.cx;
    case VERTRES: return s.cy;
    // Millimetres at the 96 dots per inch reported above: 960 pixels give 960 * 254 / 960 = 254.
    case HORZSIZE: return s.cx * 254 / 960;
    case VERTSIZE: return s.cy * 254 / 960;
    case NUMCOLORS: return bits <= 8 ? 20 : -1;
    // A depth of 8 gives 1 << 8 = 256 entries; deeper screens report no palette.
    case SIZEPALETTE: return bits <= 8 ? 1 << bits : 0;
    case RASTERCAPS: return RC_STRETCHBLT | RC_STRETCHDIB | (bits <= 8 ? RC_PALETTE : 0);
    default: return 0;
  }
}

}  // namespace plat

namespace plat {
std::string Dc::Describe() const {
  Size s = GetSurfaceSize();
  return "dc " + std::to_string(s.cx) + "x" + std::to_string(s.cy);
}
}  // namespace plat
