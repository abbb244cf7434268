// Text objects: image objects whose pixels are rendered from a string and a
// font. Here they are what object files, the clipboard and drawing need of
// them: their members, their block of the object file, inverted drawing of
// odd alpha and deep copies; the text renderer comes with the text tool.
#pragma once

#include <array>
#include <memory>

#include "imageeditor/layer.h"

constexpr int OBJ_TEXT_TRANSPARENT = 0x10;
// Shadow and 3-D offsets lie within this many pixels either way; text
// heights within 1..kMaxTextHeight pixels.
constexpr int kMaxTextShadow = 999;
constexpr int kMaxTextHeight = 2000;
constexpr int OBJ_TEXT_BACK_PATTERN = 0x20;
constexpr int OBJ_TEXT_MIDDLE_PATTERN = 0x40;
constexpr int OBJ_TEXT_FACE_PATTERN = 0x80;

// How a pattern object covers what it fills (bits of the pattern's m_flags):
// repeated from the cell's corner, scaled once over the box, random cells,
// or (none of the three) scaled over each character.
constexpr int OBJ_PATTERN_STRETCH_FULL = 0x100;
constexpr int OBJ_PATTERN_TEXTURE = 0x200;
constexpr int OBJ_PATTERN_TILE = 0x400;
constexpr int OBJ_PATTERN_METHODS = 0x700;
// The methods in the order of the pattern dialog's radio group.
enum PatternMethod { kPatternTile = 0, kPatternStretchFull = 1, kPatternStretchChar = 2, kPatternTexture = 3 };
int PatternMethodOf(const CLayer* pattern);
void SetPatternMethod(CLayer& pattern, int method);

struct TextColorSet {
  int32_t red = 0, green = 0, blue = 0, alpha = 0;
};

// The 60-byte font record of the object file.
struct LogFontRecord {
  int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
  uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0;
  uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
  std::array<char, 32> faceName{};
  void Serialize(plat::Archive& ar);
};

class CTextLayer : public CLayer {
 public:
  CTextLayer();
  explicit CTextLayer(const plat::Rect& rect);
  ~CTextLayer() override;

  std::string_view ArchiveClassName() const override { return "CTextLayer"; }
  uint16_t ArchiveSchema() const override { return 1; }
  void Serialize(plat::Archive& ar) override;
  bool IsTextObject() const override { return true; }
  void Composite(const LayerCanvas& canvas, const BrushFootprint* brush = nullptr) const override;
  CLayer* Clone() const override;

  TextColorSet m_ForeColor{255, 0, 0, 0};
  TextColorSet m_MiddleColor{0, 255, 0, 0};
  TextColorSet m_BackColor{0, 0, 255, 0};
  int32_t m_Style = 0;
  int32_t m_Center = 0;
  int32_t m_CaretIndex = 0;
  int32_t m_ShadowX = 4;
  int32_t m_ShadowY = 4;
  int32_t m_Spare1 = 0;
  int32_t m_Spare2 = 10;
  std::string m_Text;
  LogFontRecord m_SpareLogFont;
  LogFontRecord m_LogFont;
  std::unique_ptr<CLayer> m_FacePattern;
  std::unique_ptr<CLayer> m_MiddlePattern;
  std::unique_ptr<CLayer> m_BackPattern;

 private:
  void CopyTextTo(CTextLayer& d) const;
};

// Pattern objects may hold text objects with patterns of their own; a load
// refuses more than this many levels.
constexpr int kMaxPatternNesting = 4;
