// Block tags: rules, centring, divisions, block quotes, addresses,
// preformatted text and headings. Lines are laid out from the left margin;
// the alignment a block sets is applied to each line by the paint pass.
#include <algorithm>

#include "page/engine/element_chain.h"
#include "page/view/font_cache.h"
#include "page/view/handlers_common.h"
#include "page/view/paint_pass.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"

using handlers::Attr;
using handlers::Upper;

namespace {

// Values for m_nAlignSource, written after PushAlignment has saved the enclosing state.
constexpr int kAlignSourceDiv = 4, kAlignSourceCenter = 8, kAlignSourceHeading = 16;

// Keeps m_nAlign and the two style bits in step: 1 is centred, 2 is right, and any other value
// leaves both bits clear. Both are cleared first so that they are never set together.
void SetAlignment(PageRecord& page, int align) {
  page.m_nAlign = align;
  page.m_nStyleFlags &= ~(kStyleCenter | kStyleRight);
  if (align == 1) page.m_nStyleFlags |= kStyleCenter;
  if (align == 2) page.m_nStyleFlags |= kStyleRight;
}

// "CENTER" and "RIGHT" (any case); `other` for any other keyword.
int AlignmentOf(const std::string& value, int other) {
  const std::string v = Upper(value);
  // "LEFT" has no case of its own: it gives `other`, which the callers here pass as 0.
  return v == "CENTER" ? 1 : v == "RIGHT" ? 2 : other;
}

// The empty line around a heading in Internet Explorer mode is 4 pixels
// lower than a full line of the current font.
void ExplorerHeadingLine(CQuorinView& view, PageRecord& page) {
  // Sets the line box that the EndLine after it uses, so it has to come directly before that call.
  // With a line height of 20 and an ascent of 16 the box runs from -16 to 0, which is 16 pixels.
  if (!handlers::IsExplorerMode(view)) return;
  page.m_nLineTop = -page.m_nAscent;
  page.m_nLineBottom = page.m_nLineHeight - page.m_nAscent - 4;
}

// The rule's width in pixels, cut to the space between the margins. With 600 pixels between them,
// no width attribute gives 600, "50%" gives 300, and both "150%" and "900" give 600. A width that
// comes out as zero or less, such as "0", gives 1.
int RuleWidth(const PageRecord& page, const std::string& attrs) {
  const int span = page.m_nRightMargin - page.m_nLeftMargin;
  std::string value;
  if (!Attr(attrs, "width", value)) return span;
  long long w = handlers::ReadDecimal(value);
  if (!value.empty() && value.back() == '%') w = std::min<long long>(w, 100) * span / 100;
  if (w > 0) return static_cast<int>(std::min<long long>(w, span));
  return 1;
}

// Draws the rule around the middle of its line, then the selection or caret on it. With noshade it
// is a single line whose pen is `size` thick; otherwise thin grey edges outline a box `size`
// pixels high.
void PaintRule(CQuorinView& view, PageRecord& page, plat::Dc& dc, const std::string& attrs, int x, int y0, int w,
               int h, int size) {
  const int x2 = x + w - 1;
  std::string value;
  const plat::Pen old = dc.GetPen();
  if (Attr(attrs, "noshade", value)) {
    dc.SelectPen({plat::PS_SOLID, size, plat::RGB(128, 128, 128)});
    DrawPageLine(page, dc, x, y0 + h / 2, x2, y0 + h / 2);
  } else {
    // For y0 = 100, h = 20 and size = 3, top is 109 and bottom is 111, both rows included.
    const int top = y0 + h / 2 - size / 2, bottom = top + size - 1;
    dc.SelectPen({plat::PS_SOLID, 1, plat::RGB(128, 128, 128)});
    DrawPageEdgesLeftBottom(page, dc, x, bottom, x2 - 1, top);
    // At size 1 top and bottom are the same row, so the darker edge is all that is drawn.
    if (size > 1) {
      dc.SelectPen({plat::PS_SOLID, 1, plat::RGB(224, 224, 224)});
      DrawPageEdgesLeftBottom(page, dc, x2, top, x + 1, bottom);
    }
  }
  dc.SelectPen(old);
  // A rule that lies between m_nCaret and m_nSelEnd is filled over as selected. Setting
  // m_bCaretDrawn here also makes the test below record the caret's place instead of drawing a
  // bar.
  if (page.m_nPos >= page.m_nCaret && page.m_nSelEnd >= page.m_nTagEnd) {
    FillPageRect(view.m_Paint, view.m_Caret, page, dc, x, y0, w, h);
    page.m_bCaretDrawn = 1;
  }
  if (page.m_nPos == page.m_nCaret) {
    if (page.m_bCaretDrawn) RecordCaretPlace(view.m_Paint, page);
    else PlaceCaretBar(view.m_Paint, view.m_Caret, page, dc, page.m_nLineHeight);
  }
}

// Moves both margins by `d` for a block quote, in place at a line start or
// with the current line ended first and a line ended after.
void IndentBlockquote(CQuorinView& view, PageRecord& page, plat::Dc& dc, int d, bool inPlace) {
  // In place, the pen follows the margin and the line's start and widest x are reset to it, so the
  // line still counts as empty for later tests of m_nX against m_nLineStartX.
  if (inPlace) {
    page.m_nLeftMargin += d, page.m_nRightMargin -= d;
    MovePenAfterIndent(page);
    page.m_nLineStartX = page.m_nLineMaxX = page.m_nX;
    return;
  }
  // Text already on the line belongs to the old margins, so the line has to end before they move.
  EndLineIfUsed(view, page, dc);
  page.m_nLeftMargin += d, page.m_nRightMargin -= d;
  EndLine(view, page, dc);
}

void BlockquoteTag(CQuorinView& view, PageRecord& page, plat::Dc& dc, int closing, bool explorer) {
  page.m_bLineBroken = 1;
  if (explorer) page.m_bBlockToken = 1;
  // An unmatched closing tag moves no margin; without this test it would push both margins
  // outwards and take the depth below zero.
  if (closing && page.m_nBlockquoteDepth == 0) return;
  const int d = ScalePixels(view.m_Paint, 40, dc);
  const bool atLineStart = page.m_nX == page.m_nLineStartX;
  // Explorer mode also asks that the previous token was a block tag before it indents without
  // ending a line.
  const bool inPlace = explorer ? atLineStart && page.m_bPrevBlockToken : atLineStart;
  IndentBlockquote(view, page, dc, closing ? -d : d, inPlace);
  if (!closing) {
    ++page.m_nBlockquoteDepth;
    // The style bit stands for any depth of quoting: with two quotes open the margins are 80
    // unscaled pixels in on each side, and the bit goes only when the second one closes.
    page.m_nStyleFlags |= kStyleBlockquote;
  } else if (--page.m_nBlockquoteDepth == 0) {
    page.m_nStyleFlags &= ~kStyleBlockquote;
  }
}

}  // namespace

void CQuorinView::HandleTagHr(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                              const std::string& attrs) {
  if (closing) return;
  // The rule joins the element chain only when the caret is exactly on its tag, as it has no
  // content for a caret to be inside.
  if (page.m_nPos == page.m_nCaret) PushElementChain(page, {kElementRule, page.m_nPos});
  page.m_bLineBroken = 1;
  EndLineIfUsed(*this, page, dc);
  const int keptHeight = page.m_nFontHeight;
  // The rule's line uses this font height whatever the text around it has. The kept height is put
  // back at the end, and SelectStyleFont must run again there so that the following text gets its
  // own font.
  page.m_nFontHeight = 19;
  SelectStyleFont(page, dc);
  int h = page.m_nLineBottom - page.m_nLineTop;
  // The size sizes a pen and the line: held to a sane range.
  const int size = std::clamp(handlers::AttrNumber(attrs, "size", 3, false), 0, 1000);
  const int w = RuleWidth(page, attrs);
  std::string value;
  // Without an align attribute the rule follows the enclosing block; an attribute with any keyword
  // other than center or right puts it at the left margin.
  const int align = Attr(attrs, "align", value) ? AlignmentOf(value, 0) : page.m_nAlign;
  int x = page.m_nLeftMargin;
  // With margins at 10 and 610 and a width of 300, a centred rule starts at 160 and a
  // right-aligned one at 310.
  if (align == 1) x = page.m_nLeftMargin + (page.m_nRightMargin - page.m_nLeftMargin - w) / 2;
  if (align == 2) x = page.m_nRightMargin - w;
  const int y0 = page.m_nY + (InTableCell(page) ? page.m_nCellContentOffset : 0);
  if (page.m_bPaintPass) PaintRule(*this, page, dc, attrs, x, y0, w, h, size);
  h = std::max(h, size);
  // Copied before EndLine because the token tables are filled after it, and must describe the
  // rule's line rather than the next one.
  const int token = page.m_nToken, y = page.m_nY;
  // A rule thicker than the line height gets a line box of its own size, so what follows does not
  // overlap it.
  if (page.m_nLineHeight < size) page.m_nLineTop = 0, page.m_nLineBottom = size;
  EndLine(*this, page, dc);
  // Placed by its own alignment: written once its line has ended, which aligns only what stands on it.
  if (!page.m_bPaintPass && token < static_cast<int>(page.m_TokenX.size())) {
    page.m_TokenX[token] = x, page.m_TokenY[token] = y, page.m_TokenTop[token] = y0;
    page.m_TokenWidth[token] = w, page.m_TokenHeight[token] = h;
  }
  page.m_nFontHeight = keptHeight;
  SelectStyleFont(page, dc);
}

void CQuorinView::HandleTagCenter(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&,
                                  int closing, const std::string&) {
  if (!closing) {
    // The enclosing alignment is saved before any of it changes, for PopAlignment at the closing
    // tag to bring back.
    PushAlignment(*this, page);
    page.m_nAlignSource = kAlignSourceCenter;
    page.m_nAlign = 1;
    EndLine(*this, page, dc);
    page.m_bLineBroken = 1;
    SetAlignment(page, 1);
    return;
  }
  CaretMark(*this, page, dc, false);
  PopAlignment(*this, page, dc);
  EndLine(*this, page, dc);
  page.m_bLineBroken = 1;
}

void CQuorinView::HandleTagDiv(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                               const std::string& attrs) {
  if (!closing) {
    PushAlignment(*this, page);
    page.m_bLineBroken = 1;
    page.m_nAlignSource = kAlignSourceDiv;
    page.m_bBlockToken = 1;
    std::string value;
    // A division without an align attribute goes to 0 instead of inheriting the alignment around
    // it.
    SetAlignment(page, Attr(attrs, "align", value) ? AlignmentOf(value, 0) : 0);
    // Directly after another block tag on an empty line, only the pen moves to suit the new
    // alignment; no line is ended, so adjoining block tags add no gap.
    if (page.m_nX == page.m_nLineStartX && page.m_bPrevBlockToken) {
      PlacePenForAlignment(page);
      page.m_nLineStartX = page.m_nX;
      return;
    }
    CaretMark(*this, page, dc, true);
  } else {
    CaretMark(*this, page, dc, false);
    PopAlignment(*this, page, dc);
  }
  if (page.m_nX > page.m_nLineStartX)
    EndLine(*this, page, dc);
  else
    RestartLine(*this, page, dc);
}

void CQuorinView::HandleTagBlockquote(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&,
                                      int closing, const std::string&) {
  BlockquoteTag(*this, page, dc, closing, false);
}

void CQuorinView::HandleTagBlockquoteExplorer(PageRecord& page, plat::Dc& dc, const plat::Rect&,
                                              const std::string&, int closing, const std::string&) {
  BlockquoteTag(*this, page, dc, closing, true);
}

void CQuorinView::HandleTagAddress(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&,
                                   int closing, const std::string&) {
  EndLineIfUsed(*this, page, dc);
  if (closing) {
    page.m_nStyleFlags &= ~kStyleAddress;
    PopFontState(*this, page, dc);
    return;
  }
  // Saved before italic is switched on, so that PopFontState at the closing tag returns to the
  // font outside the address.
  PushFontState(*this, page);
  page.m_bItalic = 1;
  SelectStyleFont(page, dc);
  page.m_nStyleFlags |= kStyleAddress;
}

void CQuorinView::HandleTagPre(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                               const std::string&) {
  if (closing) {
    // The caret mark and the line ends come before wrapping and the outer font return, so the last
    // preformatted line is finished under its own settings.
    CaretMark(*this, page, dc, true);
    EndLineIfUsed(*this, page, dc);
    EndLine(*this, page, dc);
    page.m_bWrap = 1;
    PopFontState(*this, page, dc);
    page.m_nStyleFlags &= ~kStylePre;
    return;
  }
  // The first call finishes text in progress; the second runs in either case and sets the block
  // apart from what precedes it.
  EndLineIfUsed(*this, page, dc);
  EndLine(*this, page, dc);
  PushFontState(*this, page);
  page.m_bWrap = 0;
  SelectFixedFace(page);
  page.m_nFontHeight = 16;
  SelectStyleFont(page, dc);
  page.m_nStyleFlags |= kStylePre;
}

void CQuorinView::HandleTagHeading(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string& name,
                                   int closing, const std::string& attrs) {
  // The digit of the tag name, 1 to 6; any other name counts as level 1.
  const int level = name.size() == 2 && name[1] >= '1' && name[1] <= '6' ? name[1] - '0' : 1;
  if (closing) {
    CaretMark(*this, page, dc, false);
    // The caret lies beyond this closing tag, so the heading no longer encloses it and leaves the
    // element chain.
    if (page.m_nPos < page.m_nCaret) handlers::DropInnermostChainEntry(page);
    PopAlignment(*this, page, dc);
    EndLineIfUsed(*this, page, dc);
    PopFontState(*this, page, dc);
    page.m_nSizeBits &= ~0x38;
    // Follows PopFontState so that the empty line is measured with the surrounding font, not the
    // heading's.
    ExplorerHeadingLine(*this, page);
    EndLine(*this, page, dc);
    page.m_bLineBroken = 1;
    return;
  }
  PushAlignment(*this, page);
  std::string value;
  const bool hasAlign = Attr(attrs, "align", value);
  if (!(page.m_nX == page.m_nLineStartX && IsClosingHeadingTag())) {
    EndLineIfUsed(*this, page, dc);
    if (hasAlign && AlignmentOf(value, 0) != 0) SetAlignment(page, AlignmentOf(value, 0));
    ExplorerHeadingLine(*this, page);
    EndLine(*this, page, dc);
  } else {
    // Directly after another heading at a line start: no empty line between.
    if (hasAlign) {
      page.m_nAlignSource = kAlignSourceHeading;
      const std::string v = Upper(value);
      if (v == "CENTER" || v == "RIGHT" || v == "LEFT") SetAlignment(page, AlignmentOf(v, 0));
    }
    PlacePenForAlignment(page);
    page.m_nLineStartX = page.m_nX;
  }
  PushFontState(*this, page);
  page.m_bLineBroken = 1;
  page.m_nFontWeight = 800;
  page.m_nSizeBits &= ~0x38;
  // Level 1 gives size index 5 and level 6 gives 0, so a heading never reaches kLargestFontSize.
  SetFontSize(page, 6 - level);
  // Bits 3 to 5 (mask 0x38) hold the level: level 3 is stored as 0x18. They are cleared beforehand
  // so that an outer level does not mix in.
  page.m_nSizeBits |= level << 3;
  SelectStyleFont(page, dc);
  if (page.m_nCaret >= page.m_nPos) PushElementChain(page, {kElementHeading, page.m_nPos});
}
