// Device context with GDI's rules over a Qt image (no Qt in this header).
//
// The base class keeps the selected objects and modes and does all text
// measurement; the kinds of context (image, memory bitmap, measure-only,
// recording, printer band) differ only in how the drawing calls land.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/geometry.h"

namespace plat {

// Background modes.
constexpr int TRANSPARENT = 1, OPAQUE = 2;
// ROP2 modes.
constexpr int R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_NOP = 11, R2_COPYPEN = 13, R2_WHITE = 16;
// Raster operations (ternary codes).
constexpr uint32_t SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                   SRCINVERT = 0x00660046, SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008,
                   MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021, PATINVERT = 0x005A0049,
                   DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
// Pen styles.
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5, PS_INSIDEFRAME = 6;
// DrawText formats.
constexpr unsigned DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                   DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
                   DT_NOCLIP = 0x100, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800;
// GetDeviceCaps indices.
constexpr int HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14,
              NUMCOLORS = 24, RASTERCAPS = 38, LOGPIXELSX = 88, LOGPIXELSY = 90, SIZEPALETTE = 104,
              PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113;
constexpr int RC_PALETTE = 0x0100, RC_STRETCHBLT = 0x0800, RC_STRETCHDIB = 0x2000;
// Clip results.
constexpr int ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2;

struct Pen {
  int style = PS_SOLID;
  int width = 1;  // 0 counts as 1
  ColorRef color = 0;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
  bool hollow = false;  // NULL_BRUSH / HOLLOW_BRUSH
  ColorRef color = 0xFFFFFF;
  static Brush Solid(ColorRef c) { return {false, c}; }
  static Brush Hollow() { return {true, 0}; }
  friend bool operator==(const Brush&, const Brush&) = default;
};

// Rows of a device-independent bitmap: 24-bit (blue, green, red) or 8-bit
// palette indices, top row first unless bottomUp.
struct DibRows {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 24;        // 32 (blue, green, red, unused), 24 or 8
  const uint8_t* bits = nullptr;
  int stride = 0;               // bytes per row; 0 = rows padded to 4 bytes
  const ColorRef* palette = nullptr;  // for 8-bit rows
  int paletteSize = 0;
  bool bottomUp = false;
  int RowBytes() const { return stride ? stride : ((width * bitsPerPixel + 31) / 32) * 4; }
};

// A 1-bit glyph image: bits[y * width + x] is 0 or 1. The mask covers the
// character's cell (turned by the escapement); origin is where the cell's
// top-left corner, the point TextOut is given, lies in the mask; advance is
// how far that point moves for the next character (turned as well).
struct GlyphMask {
  int width = 0, height = 0;
  Point origin;
  Point advance;
  std::vector<uint8_t> bits;
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && bits[y * width + x]; }
};

struct BitmapData;  // pixels (platform-internal)
struct DcSurface;   // pixels of an image-backed context (platform-internal)

// A device-dependent bitmap (32-bit RGB), shared by copies of the handle.
class Bitmap {
 public:
  Bitmap();
  Bitmap(int width, int height);  // CreateCompatibleBitmap; starts black
  bool IsNull() const;
  Size GetSize() const;
  // Loads a BMP/PNG file or a ":/res/..." resource; false when unreadable.
  bool Load(const std::string& path);
  ColorRef GetPixel(int x, int y) const;
  // Ink as 1-bit rows, top row first, leftmost pixel in the most significant
  // bit, rows padded to whole bytes: a pixel counts as ink when its brightest
  // channel is 128 or more (white text drawn on black).
  std::vector<uint8_t> GetMonochromeBits(int* bytesPerRow) const;
  BitmapData* data() const { return d_.get(); }

 private:
  std::shared_ptr<BitmapData> d_;
};

class Dc {
 public:
  virtual ~Dc();
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // --- Objects and modes
  virtual Font SelectFont(const Font& font);
  virtual Pen SelectPen(const Pen& pen);
  virtual Brush SelectBrush(const Brush& brush);
  const Font& GetFont() const { return state_.font; }
  const Pen& GetPen() const { return state_.pen; }
  const Brush& GetBrush() const { return state_.brush; }
  virtual ColorRef SetTextColor(ColorRef c);
  virtual ColorRef SetBkColor(ColorRef c);
  virtual int SetBkMode(int mode);
  virtual int SetROP2(int mode);
  // The device pixel a pattern starts at (a focus rectangle's dots), as
  // SetBrushOrgEx: a window that scrolls its pixels sets it to follow them.
  Point SetBrushOrg(Point origin) { return std::exchange(state_.brushOrg, origin); }
  Point GetBrushOrg() const { return state_.brushOrg; }
  ColorRef GetTextColor() const { return state_.textColor; }
  ColorRef GetBkColor() const { return state_.bkColor; }
  int GetBkMode() const { return state_.bkMode; }
  int GetROP2() const { return state_.rop2; }
  // Memory contexts only: the bitmap drawn into; returns the previous one.
  virtual Bitmap SelectBitmap(const Bitmap& bitmap);

  // --- Coordinates (logical = device - viewport origin)
  virtual Point SetViewportOrg(Point origin);
  Point SetViewportOrg(int x, int y) { return SetViewportOrg(Point{x, y}); }
  Point OffsetViewportOrg(int dx, int dy);
  Point GetViewportOrg() const { return state_.viewportOrg; }

  // --- Clipping and saved states
  virtual int IntersectClipRect(const Rect& r);  // logical coordinates
  virtual int SelectClipRect(const Rect* r);     // nullptr removes the clip
  Rect GetClipBox() const;                       // logical coordinates
  // Whether what a window's paint draws over all of the logical rectangle r
  // reaches the screen: only the area the window was asked to paint does,
  // which may be less than the paint's clip box (two strips far apart share
  // one box). True for every other context.
  virtual bool ShowsWholeRect(const Rect& r) const { return true; }
  virtual int SaveDC();
  virtual bool RestoreDC(int saved);             // -1: the latest

  // --- Lines and shapes (pen outline, brush fill, ROP2)
  virtual Point MoveTo(Point p);
  Point MoveTo(int x, int y) { return MoveTo(Point{x, y}); }
  virtual void LineTo(Point p);  // end point not drawn
  void LineTo(int x, int y) { LineTo(Point{x, y}); }
  Point GetCurrentPosition() const { return state_.position; }
  virtual void Rectangle(const Rect& r);
  virtual void Ellipse(const Rect& r);
  virtual void Polyline(const std::vector<Point>& points);
  virtual void Polygon(const std::vector<Point>& points);
  virtual void FillRect(const Rect& r, const Brush& brush);
  void FillSolidRect(const Rect& r, ColorRef color) { FillRect(r, Brush::Solid(color)); }
  virtual void FrameRect(const Rect& r, const Brush& brush);
  virtual void InvertRect(const Rect& r);
  virtual void DrawFocusRect(const Rect& r);
  virtual ColorRef SetPixel(Point p, ColorRef color);
  virtual ColorRef GetPixel(Point p) const;

  // --- Raster operations
  virtual bool PatBlt(int x, int y, int w, int h, uint32_t rop);
  virtual bool BitBlt(int x, int y, int w, int h, Dc& src, int sx, int sy, uint32_t rop);
  virtual bool StretchBlt(int x, int y, int w, int h, Dc& src, int sx, int sy, int sw, int sh, uint32_t rop);
  // Nearest-pixel stretch of DIB rows; returns the number of rows drawn.
  virtual int StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const DibRows& rows,
                            uint32_t rop = SRCCOPY);

  // --- Text (bytes are Windows-1252 codes)
  virtual void TextOut(int x, int y, std::string_view text);
  // Text of character codes: 0..255 are Windows-1252 codes as in TextOut,
  // 256 and above code points Windows-1252 has no code for. Those are drawn
  // from the selected font, or from the font the system falls back to where
  // it has no glyph (a missing-glyph box where no font has one), each at its
  // Font::CharWidth.
  virtual void TextOutCodes(int x, int y, std::u32string_view codes);
  // Text with an opaque rectangle filled with the background colour first (ETO_OPAQUE).
  virtual void ExtTextOutOpaque(int x, int y, const Rect& opaque, std::string_view text);
  // Returns the height of the text; with DT_CALCRECT only measures and sets r.
  virtual int DrawText(std::string_view text, Rect& r, unsigned format);
  // While kept, an image-backed context draws one TextOut after another
  // with one painter; released, no painter of the context is left open on
  // its surface (for another to paint there).
  virtual void KeepTextPainter(bool keep) {}
  Size GetTextExtent(std::string_view text) const;
  TextMetrics GetTextMetrics() const { return state_.font.GetTextMetrics(); }
  void GetCharWidths(int first, int last, int* widths) const { state_.font.GetCharWidths(first, last, widths); }
  // The glyph of one code in the selected font (escapement applied).
  bool GetGlyphMask(int code, GlyphMask& out) const;

  // --- Device
  virtual int GetDeviceCaps(int index) const;
  virtual bool IsPrinting() const { return false; }
  // Size of the drawing surface in device pixels (0 x 0 for measure-only).
  virtual Size GetSurfaceSize() const = 0;

  // Where pixels for the logical rectangle r may be written straight into
  // the context's 32-bit surface (blue, green, red, 255 each; top row first,
  // *stride bytes apart), as a 1:1 StretchDIBits of them would put them;
  // null unless the whole rectangle lies inside the clip and the surface.
  virtual uint8_t* DirectPixels(const Rect& r, int* stride) { return nullptr; }

  // Platform-internal: the pixels behind an image-backed context (a blit
  // source), or null; and a short name of the context for recorded lines.
  virtual DcSurface* Surface() { return nullptr; }
  virtual std::string Describe() const;

 protected:
  struct State {
    Font font;
    Pen pen;
    Brush brush;
    ColorRef textColor = 0;
    ColorRef bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    Point position;
    Point viewportOrg;
    Point brushOrg;
    bool clipped = false;
    Rect clip;  // device coordinates, valid when clipped
  };
  Dc();
  State state_;
  std::vector<State> saved_;
};

// Screen depth reported by every screen and memory context; tests set 8 to
// run the palette paths. 0 restores the real depth (24).
void SetScreenBitsPerPixelForTests(int bitsPerPixel);
int ScreenBitsPerPixel();

// A memory context (like CreateCompatibleDC) with a 1 x 1 bitmap selected.
std::unique_ptr<Dc> MakeMemoryDc();
// A context that measures text and keeps state but draws nothing.
std::unique_ptr<Dc> MakeMeasureDc();
// A context that writes every call as one line of text to *out
// ("LineTo 10,20" style); size is what GetSurfaceSize and the caps report.
std::unique_ptr<Dc> MakeRecordingDc(std::string* out, Size size = {800, 600});

}  // namespace plat
