// Platform-internal pieces shared by the device context sources (Qt inside).
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRawFont>
#include <QString>

#include <array>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/gdi/dc.h"

namespace plat {

// A character beyond Windows-1252 as a font draws it: the realised font's
// glyph, else the glyph of the font Qt falls back to, else the realised
// font's missing-glyph box; with its integer advance.
struct WideGlyph {
  QRawFont rawFont;
  quint32 glyph = 0;
  int width = 0;
};

struct FontData {
  LogFont logFont;
  QFont qfont;            // as realised: family, pixel size, weight, style (no decorations)
  QRawFont rawFont;       // glyph indexes and outlines for drawing at our own advances
  std::array<int, 256> widths{};      // integer advance of each Windows-1252 code
  std::array<quint32, 256> glyphs{};  // glyph index of each code in rawFont
  TextMetrics metrics;
  int underlinePos = 1, strikeOutPos = 1, lineWidth = 1;  // below/above the baseline, pixels
  // Characters beyond Windows-1252, looked up when first measured or drawn
  // (the font is shared between threads, hence the lock).
  mutable std::mutex wideMutex;
  mutable std::unordered_map<char32_t, WideGlyph> wide;
};

// The glyph of code point `codePoint` (256 or more) in the font; the
// reference stays valid for the font's life.
const WideGlyph& WideGlyphOf(const FontData& font, char32_t codePoint);

struct BitmapData {
  QImage image;  // Format_RGB32
};

// What a blit source or an image-backed context exposes of its pixels.
struct DcSurface {
  QImage* image = nullptr;
  Point deviceOffset;  // device pixel (0,0) of the context lies at this pixel of the image
};

inline QRgb ToQRgb(ColorRef c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline ColorRef FromQRgb(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }
// Pixel value of a colour in Format_RGB32 without the alpha byte, for raster ops.
inline quint32 ToPixel(ColorRef c) { return ToQRgb(c) & 0xFFFFFFu; }

QString Cp1252ToQString(std::string_view bytes);

// The shared realisation of a set of font parameters.
const FontData& RealiseFont(const LogFont& lf);

}  // namespace plat
