// Logical fonts with GDI's parameters (no Qt here). A Font is a cheap
// shared handle: copying or selecting it again reuses the cached Qt font
// and its measured widths.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

constexpr int FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500,
              FW_SEMIBOLD = 600, FW_BOLD = 700, FW_HEAVY = 900;
constexpr int ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2;
constexpr int DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
constexpr int FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40,
              FF_DECORATIVE = 0x50;

struct LogFont {
  int height = 0;       // > 0: cell height (ascent + descent); < 0: em size; 0: default size
  int width = 0;        // average width; 0 = natural
  int escapement = 0;   // tenths of a degree, counter-clockwise
  int orientation = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charSet = ANSI_CHARSET;
  int pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  std::string faceName;  // as the caller names it; aliases are resolved when realised
  friend bool operator==(const LogFont&, const LogFont&) = default;
};

struct TextMetrics {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 0;
  int tmOverhang = 0;
  bool tmItalic = false;
  bool tmUnderlined = false;
  bool tmStruckOut = false;
  int tmFirstChar = 32;
  int tmLastChar = 255;
  int tmPitchAndFamily = 0;
  int tmCharSet = ANSI_CHARSET;
};

struct FontData;  // realised font, caches (platform-internal)

class Font {
 public:
  Font();  // the stock System font every new context starts with
  explicit Font(const LogFont& lf);

  // CreateFont's parameter order; precision and quality arguments are accepted and ignored.
  static Font Create(int height, int width, int escapement, int orientation, int weight, bool italic,
                     bool underline, bool strikeOut, int charSet, int outPrecision, int clipPrecision,
                     int quality, int pitchAndFamily, const std::string& faceName);
  static Font Default();     // DEFAULT_GUI_FONT
  static Font SystemFont();  // SYSTEM_FONT: a bold sans

  const LogFont& GetLogFont() const;
  // The installed face actually used after the alias table and fallback.
  std::string RealisedFamily() const;

  TextMetrics GetTextMetrics() const;
  // Advance of a Windows-1252 code (0..255, cached when realised), or of a
  // code point from 256 on that has no Windows-1252 code: the advance of the
  // glyph TextOutCodes draws for it (measured once per font).
  int CharWidth(int code) const;
  // widths[i] = CharWidth(first + i) for first..last inclusive.
  void GetCharWidths(int first, int last, int* widths) const;
  // Width is the sum of the integer advances; height is tmHeight.
  int TextWidth(const char* text, int length) const;

  const FontData* data() const { return d_.get(); }
  bool SameAs(const Font& o) const { return d_ == o.d_; }

 private:
  explicit Font(std::shared_ptr<const FontData> d);
  std::shared_ptr<const FontData> d_;
};

// Families installed on this system, sorted, without duplicates.
std::vector<std::string> InstalledFaceNames();
// The same faces with whether each is a raster (bitmap-only) face.
struct InstalledFace {
  std::string name;
  bool raster = false;
};
std::vector<InstalledFace> InstalledFaces();
// The members of a face as font enumeration lists them: a raster member
// comes in one pixel height (and average width); a scalable one in any.
struct FaceMember {
  bool raster = false;
  int height = 0, width = 0;  // raster members only
  int weight = 400;
  bool slanted = false;  // italic or oblique
};
std::vector<FaceMember> FaceMembers(const std::string& face);
// The installed family a requested face resolves to (alias table, then fallback).
std::string ResolveFaceName(const std::string& requested);

}  // namespace plat
