#pragma once
// The fonts of a page view: one entry per combination of height, weight,
// italic, underline, strike-out and face ever used in the view, each with the
// measurements that layout and paint position text with.

#include <string>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"

struct PageRecord;
struct PaintState;

// StyleFlags: one bit per kind of element open at the text.
constexpr int kStyleSamp = 0x1, kStyleXmp = 0x2, kStyleCenter = 0x4, kStyleRight = 0x8, kStyleItalic = 0x40,
              kStyleUnderline = 0x80, kStyleStrike = 0x100, kStyleSub = 0x400, kStyleSup = 0x800,
              kStyleBold = 0x1000, kStyleLink = 0x2000, kStyleBlink = 0x8000, kStylePre = 0x10000,
              kStyleListing = 0x20000, kStyleBlockquote = 0x40000, kStyleBig = 0x80000, kStyleCite = 0x100000,
              kStyleDfn = 0x200000, kStyleVar = 0x400000, kStyleKbd = 0x800000, kStyleMarquee = 0x1000000,
              kStyleSmall = 0x2000000, kStyleStrong = 0x4000000, kStyleCode = 0x8000000, kStyleEm = 0x10000000,
              kStyleTt = 0x20000000, kStyleAddress = 0x40000000;
constexpr unsigned kStylePlaintext = 0x80000000u;

// The widths of characters 32..255 of the font selected last: entry c - 32.
// It points into that font's cache entry (a page switches fonts thousands of
// times per layout; the widths are not copied each time).
extern const int* g_CharWidths;

// The width of the character of code `code` in the font selected last:
// codes up to 255 from its table (`glyphWidths`, g_CharWidths held in a
// local), those beyond Windows-1252 from `font` itself; controls take none.
inline int CodeWidth(int code, const int* glyphWidths, const plat::Font& font) {
  return code > 255 ? font.CharWidth(code) : code >= 32 ? glyphWidths[code - 32] : 0;
}

struct FontCacheEntry {
  std::string face;
  int height = 0;  // as created (after printer scaling)
  int weight = 400;
  int italic = 0, underline = 0, strikeOut = 0;
  plat::Font font;
  int spaceWidth = 0, lineHeight = 0, ascent = 0, avgCharWidth = 0;
  int widths[256] = {};
};

// The cached fonts by a hash of what tells them apart, one font per slot: a
// layout asks for a font tens of thousands of times, among a few dozen. A
// slot's font is checked before use, so two fonts that share a slot only
// take turns in it.
struct FontIndex {
  static constexpr unsigned kSlots = 64;
  FontCacheEntry* fonts[kSlots] = {};
};

// Pixel heights of font size indices 0..6.
int FontSizePixels(int index);
// The largest font size index: FontSizePixels of it is the tallest font a page shows.
constexpr int kLargestFontSize = 6;

// Screen pixel constants scaled to the printer while the paint goes to one.
int ScalePixels(const PaintState& paint, int n, const plat::Dc& dc);
// The pixel height fonts are made with: the page's font height, scaled to
// the printer while printing.
int ScaledFontHeight(const PaintState& paint, const PageRecord& page, const plat::Dc& dc);
