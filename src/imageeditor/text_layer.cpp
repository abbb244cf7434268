/*
 * Copies and draws text objects and maps a pattern's flag bits to its method and back. Clone
 * copies the base layer first, then the text members and a clone of each pattern, so the copy owns
 * its patterns alone.
 */
#include "imageeditor/text_layer.h"

CTextLayer::CTextLayer() = default;
CTextLayer::CTextLayer(const plat::Rect& rect) : CLayer(rect) {}
CTextLayer::~CTextLayer() = default;

void CTextLayer::Composite(const LayerCanvas& canvas, const BrushFootprint* brush) const {
  CompositeRows(canvas, brush, true);
}

CLayer* CTextLayer::Clone() const {
  auto* copy = new CTextLayer(GetRect());
  CopyTo(*copy);
  CopyTextTo(*copy);
  return copy;
}

void CTextLayer::CopyTextTo(CTextLayer& d) const {
  d.m_ForeColor = m_ForeColor;
  d.m_MiddleColor = m_MiddleColor;
  d.m_BackColor = m_BackColor;
  d.m_Style = m_Style;
  d.m_Center = m_Center;
  d.m_CaretIndex = m_CaretIndex;
  d.m_ShadowX = m_ShadowX;
  d.m_ShadowY = m_ShadowY;
  d.m_Spare1 = m_Spare1;
  d.m_Spare2 = m_Spare2;
  d.m_Text = m_Text;
  d.m_SpareLogFont = m_SpareLogFont;
  d.m_LogFont = m_LogFont;
  // Clone is virtual, so a pattern that is itself a text object brings its own patterns along; an
  // absent pattern stays null.
  auto copy = [](const std::unique_ptr<CLayer>& p) { return std::unique_ptr<CLayer>(p ? p->Clone() : nullptr); };
  d.m_FacePattern = copy(m_FacePattern);
  d.m_MiddlePattern = copy(m_MiddlePattern);
  d.m_BackPattern = copy(m_BackPattern);
}

// With several bits set the first test wins: 0x600 reads as tile.
int PatternMethodOf(const CLayer* pattern) {
  if (!pattern) return kPatternStretchChar;
  if (pattern->m_flags & OBJ_PATTERN_TILE) return kPatternTile;
  if (pattern->m_flags & OBJ_PATTERN_STRETCH_FULL) return kPatternStretchFull;
  if (pattern->m_flags & OBJ_PATTERN_TEXTURE) return kPatternTexture;
  return kPatternStretchChar;
}

void SetPatternMethod(CLayer& pattern, int method) {
  // All three bits go first, so at most one is set afterwards; kPatternStretchChar has no bit and
  // is what clearing leaves.
  pattern.m_flags &= ~OBJ_PATTERN_METHODS;
  if (method == kPatternTile) pattern.m_flags |= OBJ_PATTERN_TILE;
  if (method == kPatternStretchFull) pattern.m_flags |= OBJ_PATTERN_STRETCH_FULL;
  if (method == kPatternTexture) pattern.m_flags |= OBJ_PATTERN_TEXTURE;
}
