// Inline style tags: each changes the look of the text up to its end tag by
// pushing the font state, changing it and (for most) pushing an inline-style
// code, and restores it at the end tag.
#include "page/view/font_cache.h"
#include "page/view/handlers_common.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"

namespace {

// What a member of the family changes.
enum Change : unsigned {
  kBoldSetter = 1u << 0,   // SetBold(1): weight 700 and the bold bit
  kItalicSetter = 1u << 1, // SetItalic(1)
  kUnderlineSetter = 1u << 2,
  kStrikeSetter = 1u << 3,
  kWeight500 = 1u << 4,    // weights without the bold bit
  kWeight700 = 1u << 5,
  kItalicAttr = 1u << 6,   // the font's italic attribute without the italic bit
  kSizeDown = 1u << 7,     // pixel height of size index (size bits - 1)
  kSizeUp = 1u << 8,
  kFixedFace = 1u << 9,
};

// When the end tag clears the member's bit relative to PopFontState: this
// decides whether the end tag's own token counts in the selection's flags.
enum ClearWhen { kClearBefore, kClearAfter, kClearBoth };

struct InlineStyle {
  unsigned changes;
  int bit;
  int code;  // -1: pushes no code, and the end tag always pops
  ClearWhen clear;
};

constexpr InlineStyle kB{kBoldSetter, kStyleBold, kInlineB, kClearBefore};
constexpr InlineStyle kI{kItalicSetter, kStyleItalic, kInlineI, kClearBefore};
constexpr InlineStyle kU{kUnderlineSetter, kStyleUnderline, kInlineU, kClearBefore};
constexpr InlineStyle kS{kStrikeSetter, kStyleStrike, kInlineS, kClearBefore};
constexpr InlineStyle kBig{kWeight500 | kSizeUp, kStyleBig, kInlineBig, kClearBefore};
constexpr InlineStyle kSmall{kSizeDown, kStyleSmall, kInlineSmall, kClearAfter};
constexpr InlineStyle kSub{kSizeDown, kStyleSub, kInlineSub, kClearAfter};
constexpr InlineStyle kSup{kSizeDown, kStyleSup, kInlineSup, kClearAfter};
constexpr InlineStyle kTt{kFixedFace | kSizeDown, kStyleTt, kInlineTt, kClearAfter};
constexpr InlineStyle kCode{kFixedFace | kSizeDown, kStyleCode, kInlineCode, kClearBefore};
constexpr InlineStyle kKbd{kFixedFace | kSizeDown, kStyleKbd, kInlineKbd, kClearBoth};
constexpr InlineStyle kKbdExplorer{kFixedFace | kSizeDown | kWeight700, kStyleKbd, kInlineKbd, kClearBoth};
constexpr InlineStyle kCite{kItalicAttr, kStyleCite, kInlineCite, kClearBefore};
constexpr InlineStyle kDfn{kItalicAttr, kStyleDfn, kInlineDfn, kClearBefore};
constexpr InlineStyle kEm{kItalicAttr, kStyleEm, kInlineEm, kClearBefore};
constexpr InlineStyle kStrong{kWeight700, kStyleStrong, kInlineStrong, kClearAfter};
constexpr InlineStyle kSamp{kFixedFace | kSizeDown, kStyleSamp, -1, kClearBefore};
constexpr InlineStyle kVar{kFixedFace | kSizeDown | kItalicAttr, kStyleVar, -1, kClearAfter};
constexpr InlineStyle kVarExplorer{kFixedFace | kSizeDown, kStyleVar, -1, kClearAfter};

void ApplyChanges(CQuorinView& view, PageRecord& page, unsigned changes) {
  if (changes & kBoldSetter) view.SetBold(page, 1);
  if (changes & kItalicSetter) view.SetItalic(page, 1);
  if (changes & kUnderlineSetter) view.SetUnderline(page, 1);
  if (changes & kStrikeSetter) view.SetStrikeOut(page, 1);
  if (changes & kWeight500) page.m_nFontWeight = 500;
  if (changes & kWeight700) page.m_nFontWeight = 700;
  if (changes & kItalicAttr) page.m_bItalic = 1;
  // Relative to the unchanged size bits, so nested members do not add up.
  if (changes & kSizeDown) view.SetFontSizeIndex(page, (page.m_nSizeBits & 7) - 1);
  if (changes & kSizeUp) view.SetFontSizeIndex(page, (page.m_nSizeBits & 7) + 1);
  if (changes & kFixedFace) SelectFixedFace(page);
}

void InlineStyleTag(CQuorinView& view, const InlineStyle& style, PageRecord& page, plat::Dc& dc,
                    const plat::Rect& clip, const std::string& name, int closing, const std::string& attrs) {
  if (!closing) {
    PushFontState(view, page);
    ApplyChanges(view, page, style.changes);
    view.SelectStyleFont(page, dc);
    page.m_nStyleFlags |= style.bit;
    if (style.code >= 0) PushInlineStyle(view, page, style.code);
    return;
  }
  if (style.code >= 0) {
    if (NavigatorEndTagRule(view, page, dc, clip, name, closing, attrs, style.code)) return;
    PopInlineStyle(view, page, style.code);
  }
  if (style.clear != kClearAfter) page.m_nStyleFlags &= ~style.bit;
  PopFontState(view, page, dc);
  if (style.clear != kClearBefore) page.m_nStyleFlags &= ~style.bit;
}

// listing, plaintext and xmp: a block of fixed-face text between empty lines.
void FixedTextBlock(CQuorinView& view, PageRecord& page, plat::Dc& dc, int closing, int sizeDown, unsigned bit) {
  EndLineIfUsed(view, page, dc);
  EndLine(view, page, dc);
  // Preformatted: spaces kept, lines end where the text's lines end.
  constexpr unsigned kPreformatted = kStylePre | kStyleListing | kStyleXmp | kStylePlaintext;
  if (closing) {
    PopFontState(view, page, dc);
    page.m_nStyleFlags &= ~bit;
    page.m_bWrap = (static_cast<unsigned>(page.m_nStyleFlags) & kPreformatted) ? 0 : 1;
    return;
  }
  page.m_bWrap = 0;
  PushFontState(view, page);
  SelectFixedFace(page);
  view.SetFontSizeIndex(page, (page.m_nSizeBits & 7) - sizeDown);
  view.SelectStyleFont(page, dc);
  page.m_nStyleFlags |= bit;
}

}  // namespace

#define PV_INLINE_STYLE_HANDLER(handler, style)                                                                    \
  void CQuorinView::handler(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& name,    \
                            int closing, const std::string& attrs) {                                           \
    InlineStyleTag(*this, style, page, dc, clip, name, closing, attrs);                                        \
  }

PV_INLINE_STYLE_HANDLER(HandleTagB, kB)
PV_INLINE_STYLE_HANDLER(HandleTagI, kI)
PV_INLINE_STYLE_HANDLER(HandleTagU, kU)
PV_INLINE_STYLE_HANDLER(HandleTagS, kS)
PV_INLINE_STYLE_HANDLER(HandleTagStrike, kS)
PV_INLINE_STYLE_HANDLER(HandleTagBig, kBig)
PV_INLINE_STYLE_HANDLER(HandleTagSmall, kSmall)
PV_INLINE_STYLE_HANDLER(HandleTagSub, kSub)
PV_INLINE_STYLE_HANDLER(HandleTagSup, kSup)
PV_INLINE_STYLE_HANDLER(HandleTagTt, kTt)
PV_INLINE_STYLE_HANDLER(HandleTagCode, kCode)
PV_INLINE_STYLE_HANDLER(HandleTagKbd, kKbd)
PV_INLINE_STYLE_HANDLER(HandleTagKbdExplorer, kKbdExplorer)
PV_INLINE_STYLE_HANDLER(HandleTagSamp, kSamp)
PV_INLINE_STYLE_HANDLER(HandleTagVar, kVar)
PV_INLINE_STYLE_HANDLER(HandleTagVarExplorer, kVarExplorer)
PV_INLINE_STYLE_HANDLER(HandleTagCite, kCite)
PV_INLINE_STYLE_HANDLER(HandleTagDfn, kDfn)
PV_INLINE_STYLE_HANDLER(HandleTagEm, kEm)
PV_INLINE_STYLE_HANDLER(HandleTagStrong, kStrong)

#undef PV_INLINE_STYLE_HANDLER

void CQuorinView::HandleTagBlink(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& name,
                                 int closing, const std::string& attrs) {
  if (!closing) {
    page.m_bAnimated = 1;  // the view timer repaints for the blink phase
    page.m_nStyleFlags |= kStyleBlink;
    PushInlineStyle(*this, page, kInlineBlink);
    return;
  }
  if (NavigatorEndTagRule(*this, page, dc, clip, name, closing, attrs, kInlineBlink)) return;
  PopInlineStyle(*this, page, kInlineBlink);
  page.m_nStyleFlags &= ~kStyleBlink;
}

void CQuorinView::HandleTagListing(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&,
                                   int closing, const std::string&) {
  FixedTextBlock(*this, page, dc, closing, 2, kStyleListing);
}

void CQuorinView::HandleTagListingExplorer(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&,
                                           int closing, const std::string&) {
  FixedTextBlock(*this, page, dc, closing, 1, kStyleListing);
}

void CQuorinView::HandleTagPlaintext(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&,
                                     int closing, const std::string&) {
  FixedTextBlock(*this, page, dc, closing, 1, kStylePlaintext);
}

void CQuorinView::HandleTagXmp(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                               const std::string&) {
  FixedTextBlock(*this, page, dc, closing, 1, kStyleXmp);
  // Inside xmp every tag but its own end tag is text.
  page.m_bRawText = closing ? 0 : 1;
  page.m_strAwaitedEndTag = closing ? "" : "/xmp";
}

void CQuorinView::HandleTagNobr(PageRecord& page, plat::Dc&, const plat::Rect&, const std::string&, int closing,
                                const std::string&) {
  if (!closing) SaveNobrState(page);
  page.m_bNoBreak = closing ? 0 : 1;
}
