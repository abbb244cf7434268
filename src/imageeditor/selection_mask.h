// The selected area of an image view: one byte per image pixel (rows of
// width + 1 bytes, byte 0 the row flag), its bounds and the colour mask.
// Plain C++ over row buffers; the view redraws after each operation.
//
// Row flag 0: the pixel bytes are valid one by one. Nonzero: every pixel of
// the row counts as (flag & 0xFE); bit 0 marks the row as uniform.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imagefiles/row_buffer.h"
#include "imagefilters/filter_target.h"
#include "platform/gdi/geometry.h"

constexpr uint8_t MASK_EXCLUDED = 0x80;        // outside the area
constexpr uint8_t MASK_OUTLINE = 0x40;         // selected, touching the border or an excluded pixel
constexpr uint8_t MASK_CANDIDATE = 0x20;       // gathered by a fill, not yet committed
constexpr uint8_t MASK_HIGHLIGHT = 0x10;       // a tool's stroke preview
constexpr uint8_t MASK_COLOR_EXCLUDED = 0x08;  // excluded while the colour mask is edited

// One bit per colour at 5 bits a channel.
class ColorMask {
 public:
  static int BitOf(int r, int g, int b) { return filters::ColorMaskBit(r, g, b); }
  bool Contains(int r, int g, int b) const {
    const int n = BitOf(r, g, b);
    return (bytes_[n >> 3] >> (n & 7)) & 1;
  }
  void Add(int r, int g, int b) {
    const int n = BitOf(r, g, b);
    bytes_[n >> 3] = static_cast<uint8_t>(bytes_[n >> 3] | (1 << (n & 7)));
  }
  void Remove(int r, int g, int b) {
    const int n = BitOf(r, g, b);
    bytes_[n >> 3] = static_cast<uint8_t>(bytes_[n >> 3] & ~(1 << (n & 7)));
  }
  void Invert() {
    for (uint8_t& v : bytes_) v = static_cast<uint8_t>(~v);
  }
  void Fill(uint8_t v) { bytes_.fill(v); }
  std::array<uint8_t, 4096>& Bytes() { return bytes_; }
  const std::array<uint8_t, 4096>& Bytes() const { return bytes_; }

 private:
  std::array<uint8_t, 4096> bytes_{};
};

// Writes (flag & 0xFE) into every pixel byte of a uniform row and makes it
// a row of single pixels.
void ExpandMaskRow(uint8_t* row, int width);

// The brush footprint of brush selection: rows of 24 bytes, nonzero = inside.
struct MaskBrush {
  const uint8_t* rows = nullptr;
  int width = 1, height = 1;
  bool Inside(int dx, int dy) const { return !rows || rows[dy * 24 + dx] != 0; }
};

class AreaSelection {
 public:
  AreaSelection() = default;
  ~AreaSelection();
  AreaSelection(const AreaSelection&) = delete;
  AreaSelection& operator=(const AreaSelection&) = delete;

  // The image the area lies on: its size, and its rows for the operations
  // that look at colours (may be null for the others).
  void SetImage(RowBuffer image, int width, int height);
  int ImageWidth() const { return width_; }
  int ImageHeight() const { return height_; }

  bool HasMask() const { return mask_ != nullptr; }
  // Creates the mask when there is none: every pixel byte 0, every flag 1.
  RowBuffer CreateSelectionMask();
  RowBuffer Mask() const { return mask_; }
  // The value pixel (x, y) counts as (its row flag's value for uniform rows).
  uint8_t PixelValue(int x, int y) const;
  bool IsSelected(int x, int y) const { return !mask_ || (PixelValue(x, y) & ExclusionBit()) == 0; }
  // 0x08 while the colour mask is edited, else 0x80.
  uint8_t ExclusionBit() const { return m_editColorMask ? MASK_COLOR_EXCLUDED : MASK_EXCLUDED; }

  void MarkOutline(int left, int top, int right, int bottom);
  void ShrinkSelectionBounds();
  void ExcludeAll();
  void SelectWholeImage();
  void ExcludeAllOutlined();
  void InvertArea();
  // Boxes are inclusive and already clipped to the image.
  void ReplaceAreaWithBox(int left, int top, int right, int bottom);
  void AddBoxToArea(int left, int top, int right, int bottom);
  void SubtractBoxFromArea(int left, int top, int right, int bottom);
  // Change the bytes under a footprint at (x, y); a 1 x 1 footprint is one pixel.
  void OrMaskBits(int x, int y, uint8_t bits, int w, int h, const MaskBrush& brush);
  void AndMaskBits(int x, int y, uint8_t value, int w, int h, const MaskBrush& brush);
  // Brush selection at (x, y): adds unless (subtract mode or Ctrl) and not
  // Shift. Returns the image rectangle whose outline was recomputed.
  plat::Rect BrushSelect(int x, int y, const MaskBrush& brush, bool ctrl, bool shift);
  void CommitCandidates();
  void CommitNonCandidates();
  // Scan-line fills with a stack that grows as needed.
  void MagicWand(int x, int y);
  void MarkExterior(int x, int y);
  // Drops every candidate and highlight mark (a cancelled gesture).
  void ClearMarks();

  // The colour mask.
  bool ColorMaskAllows(int r, int g, int b) const { return !m_colorMaskOn || m_colorMask.Contains(r, g, b); }
  bool ColorInMask(int r, int g, int b) const { return m_colorMask.Contains(r, g, b); }
  void AddBoxColorsToMask(int left, int top, int right, int bottom);
  void RemoveBoxColorsFromMask(int left, int top, int right, int bottom);

  // Bounds of the area, inclusive; -1 when none.
  int m_areaLeft = -1, m_areaTop = -1, m_areaRight = -1, m_areaBottom = -1;
  int m_wholeImage = 0;
  int m_areaMode = 0;  // 0 replace, 1 add, 2 subtract
  bool m_editColorMask = false;
  bool m_colorMaskOn = false;
  ColorMask m_colorMask;

 private:
  friend class AreaUndo;
  void FreeMask();
  void SetBoundsToImage();
  // Includes or excludes one pixel, with the colour-mask update while it is edited.
  void SetPixelSelected(uint8_t* pixel, int x, int y, bool include);
  int WandTest(int x, int y);
  template <class Test>
  void ScanFill(int x, int y, bool testPopped, Test test);
  void EndCommit();

  RowBuffer image_ = nullptr;
  RowBuffer mask_ = nullptr;
  int width_ = 0, height_ = 0;
};
