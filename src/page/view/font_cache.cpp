// Text style setters and the view's font cache.
#include "page/view/font_cache.h"

#include <algorithm>

#include "page/view/quorin_view.h"
#include "page/view/state/layout_caches.h"
#include "page/view/state/paint_state.h"

namespace {
const int kNoWidths[256] = {};
}  // namespace

const int* g_CharWidths = kNoWidths;

int FontSizePixels(int index) {
  static const int kPixels[7] = {12, 15, 19, 21, 28, 38, 56};
  return kPixels[std::clamp(index, 0, kLargestFontSize)];
}

namespace {

void SetFlag(PageRecord& page, int bit, int on) {
  if (on)
    page.m_nStyleFlags |= bit;
  else
    page.m_nStyleFlags &= ~bit;
}

// Measurements of a font as the passes use them: "A" gives the line height
// and " " the space width, as DrawText's calculate mode would.
void Measure(const plat::Font& font, FontCacheEntry& e) {
  plat::TextMetrics tm = font.GetTextMetrics();
  e.ascent = tm.tmAscent;
  e.avgCharWidth = tm.tmAveCharWidth;
  e.lineHeight = tm.tmHeight;
  font.GetCharWidths(32, 255, e.widths);
  e.spaceWidth = e.widths[0];
}

void CopyMetrics(LayoutCaches& caches, PageRecord& page, FontCacheEntry& e) {
  caches.m_pStyleFont = &e;
  page.m_nLineHeight = e.lineHeight;
  page.m_nSpaceWidth = e.spaceWidth;
  page.m_nAscent = e.ascent;
  page.m_nAvgCharWidth = e.avgCharWidth;
  g_CharWidths = e.widths;
}

}  // namespace

void CQuorinView::SetUnderline(PageRecord& page, int on) {
  page.m_bUnderline = on ? 1 : 0;
  SetFlag(page, kStyleUnderline, on);
}

void CQuorinView::SetItalic(PageRecord& page, int on) {
  page.m_bItalic = on ? 1 : 0;
  SetFlag(page, kStyleItalic, on);
}

void CQuorinView::SetBold(PageRecord& page, int on) {
  page.m_nFontWeight = on ? 700 : 400;
  SetFlag(page, kStyleBold, on);
}

void CQuorinView::SetLink(PageRecord& page, int on) {
  SetFlag(page, kStyleLink, on);
  // An explicit u element keeps its underline after the link ends.
  page.m_bUnderline = on ? 1 : ((page.m_nStyleFlags & kStyleUnderline) ? 1 : 0);
}

void CQuorinView::SetStrikeOut(PageRecord& page, int on) {
  page.m_bStrikeOut = on ? 1 : 0;
  SetFlag(page, kStyleStrike, on);
}

void CQuorinView::SetFontSizeIndex(PageRecord& page, int index) { page.m_nFontHeight = FontSizePixels(index); }

void CQuorinView::SetFontSize(PageRecord& page, int index) {
  page.m_nSizeBits = (page.m_nSizeBits & ~7) | (std::clamp(index, 0, 6) & 7);
  SetFontSizeIndex(page, index);
}

void CQuorinView::SetStyleTextColor(PageRecord& page, plat::ColorRef color, plat::Dc& dc) {
  dc.SetTextColor(color);
  page.m_crTextColor = color;
}

int ScalePixels(const PaintState& paint, int n, const plat::Dc& dc) {
  if (!paint.m_bPrinting) return n;
  return n * dc.GetDeviceCaps(plat::LOGPIXELSY) / 100;
}

int ScaledFontHeight(const PaintState& paint, const PageRecord& page, const plat::Dc& dc) {
  return ScalePixels(paint, page.m_nFontHeight, dc);
}

namespace {

// ScaledFontHeight without a call on the screen: fonts are asked for at every style tag.
inline int StyleFontHeight(const PaintState& paint, const PageRecord& page, const plat::Dc& dc) {
  return paint.m_bPrinting ? ScaledFontHeight(paint, page, dc) : page.m_nFontHeight;
}

bool IsFontOf(const FontCacheEntry& e, const PageRecord& page, int height) {
  return e.height == height && e.weight == page.m_nFontWeight && e.italic == page.m_bItalic &&
         e.underline == page.m_bUnderline && e.strikeOut == page.m_bStrikeOut && e.face == page.m_strCreateFace;
}

// The index slot of the font the page asks for: the face by its length and
// first byte, enough to keep the few faces of a page apart.
FontCacheEntry*& IndexSlot(FontIndex& index, const PageRecord& page, int height) {
  const std::string& face = page.m_strCreateFace;
  unsigned h = static_cast<unsigned>(height);
  h = h * 31 + static_cast<unsigned>(page.m_nFontWeight);
  h = h * 31 + static_cast<unsigned>(page.m_bItalic + 2 * page.m_bUnderline + 4 * page.m_bStrikeOut);
  h = h * 31 + static_cast<unsigned>(face.size()) + (face.empty() ? 0u : static_cast<unsigned char>(face[0]));
  return index.fonts[(h * 0x9E3779B1u) >> 26];
}
static_assert(FontIndex::kSlots == 1u << (32 - 26));

}  // namespace

void CQuorinView::SelectStyleFont(PageRecord& page, plat::Dc& dc, FontCacheEntry* likely) {
  if (page.m_bPaintPass) {
    // The paint walk selects the page's first font back before each style
    // font: its calls are what a printer or a recording sees.
    if (page.m_pOldFont) dc.SelectFont(*page.m_pOldFont);
  } else if (page.m_pOldFont && m_Layout.m_pStyleFont) {
    // The layout walk keeps only the font selected last. Most style tags ask
    // again for a font asked for before: the caller's guess (an end tag's is
    // its start tag's font), the font in use (a cell, a paragraph), then the
    // index, before a search. When the context already holds the font,
    // nothing is selected. The fonts differ in what IsFontOf compares, so the
    // one that matches is the one the search would find.
    const int height = StyleFontHeight(m_Paint, page, dc);
    FontCacheEntry* const current = m_Layout.m_pStyleFont;
    FontCacheEntry* use = nullptr;
    if (likely && IsFontOf(*likely, page, height)) {
      use = likely;
    } else if (likely != current && IsFontOf(*current, page, height)) {
      use = current;
    } else {
      FontCacheEntry*& slot = IndexSlot(m_Layout.m_FontIndex, page, height);
      if (slot && slot != current && IsFontOf(*slot, page, height)) use = slot;
    }
    if (use) {
      if (use != current || !dc.GetFont().SameAs(use->font)) dc.SelectFont(use->font);
      CopyMetrics(m_Layout, page, *use);
      return;
    }
  }
  if (!FindCachedFont(page, dc)) CreateCachedFont(page, dc);
}

FontCacheEntry* CQuorinView::FindCachedFont(PageRecord& page, plat::Dc& dc) {
  const int height = StyleFontHeight(m_Paint, page, dc);
  for (auto it = m_Layout.FontCache.begin(); it != m_Layout.FontCache.end(); ++it) {
    FontCacheEntry& e = **it;
    if (IsFontOf(e, page, height)) {
      // The font asked for last comes first next time: a page switches
      // among a few fonts thousands of times per layout.
      if (it != m_Layout.FontCache.begin()) std::iter_swap(it, m_Layout.FontCache.begin());
      plat::Font previous = dc.SelectFont(e.font);
      if (!page.m_pOldFont) page.m_pOldFont = std::make_shared<plat::Font>(previous);
      CopyMetrics(m_Layout, page, e);
      IndexSlot(m_Layout.m_FontIndex, page, height) = &e;
      return &e;
    }
  }
  return nullptr;
}

FontCacheEntry* CQuorinView::CreateCachedFont(PageRecord& page, plat::Dc& dc) {
  auto e = std::make_unique<FontCacheEntry>();
  e->face = page.m_strCreateFace;
  e->height = ScaledFontHeight(m_Paint, page, dc);
  e->weight = page.m_nFontWeight;
  e->italic = page.m_bItalic;
  e->underline = page.m_bUnderline;
  e->strikeOut = page.m_bStrikeOut;
  e->font = plat::Font::Create(e->height, 0, 0, 0, e->weight, e->italic, e->underline, e->strikeOut,
                               plat::ANSI_CHARSET, 0, 0, 0, 0, e->face);
  Measure(e->font, *e);
  plat::Font previous = dc.SelectFont(e->font);
  if (!page.m_pOldFont) page.m_pOldFont = std::make_shared<plat::Font>(previous);
  CopyMetrics(m_Layout, page, *e);
  IndexSlot(m_Layout.m_FontIndex, page, e->height) = e.get();
  m_Layout.FontCache.push_back(std::move(e));
  return m_Layout.FontCache.back().get();
}
