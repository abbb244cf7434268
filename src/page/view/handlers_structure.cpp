// Document structure, body and links: where html, head, title and body lie
// in the text, the page colours, links and anchors (with the edit view's
// anchor marker), and the areas of client-side image maps.
#include <algorithm>
#include <optional>
#include <string_view>

#include "page/engine/color_text.h"
#include "page/engine/element_chain.h"
#include "page/engine/tag_scanner.h"
#include "page/view/font_cache.h"
#include "page/view/handlers_common.h"
#include "page/view/paint_pass.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"
#include "page/view/tag_maps.h"

using handlers::Attr;

namespace {

// Reads a colour attribute into the three components; other values change nothing.
bool ReadColor(const std::string& attrs, std::string_view name, int& r, int& g, int& b) {
  std::string value;
  if (!Attr(attrs, name, value) || !IsColorText(value)) return false;
  ParseColorText(value, r, g, b);
  return true;
}

void RecordStartOrEnd(const PageRecord& page, int closing, int& start, int& end) {
  (closing ? end : start) = page.m_nPos;
}

void PaintAnchorMarker(PageRecord& page, plat::Dc& dc) {
  const auto& art = handlers::GetPageArtwork();
  const int x = page.m_nX;
  const int y = CellTextTop(page);
  handlers::DrawPicture(page, dc, art.anchorMarker[2], x, y, 17, 14, 0, 0, 17, 14, plat::SRCAND);
  // The light variant on cyan-like backgrounds, where the usual one would vanish.
  const int r = page.m_nBgRed, g = page.m_nBgGreen, b = page.m_nBgBlue;
  const bool light = std::abs(g - b) < 64 && r < 192 && g > 192 && b > 192;
  handlers::DrawPicture(page, dc, art.anchorMarker[light ? 0 : 1], x, y, 17, 14, 0, 0, 17, 14, plat::SRCPAINT);
}

// The link the caret lies in: its kind (2 name anchor, 1 "#" href, 0 other
// href, -1 neither), text and target.
void RecordLinkAtCaret(PageRecord& page, const std::string& attrs) {
  PushElementChain(page, {kElementLink, page.m_nPos});
  page.m_nLinkAtCaretStart = page.m_nPos;
  page.m_bInLinkAtCaret = 1;
  std::string value;
  if (Attr(attrs, "name", value)) {
    page.m_nLinkKindAtCaret = 2;
    page.m_strLinkAtCaret = value;
  } else if (Attr(attrs, "href", value)) {
    page.m_nLinkKindAtCaret = !value.empty() && value[0] == '#' ? 1 : 0;
    page.m_strLinkAtCaret = value;
  } else {
    page.m_nLinkKindAtCaret = -1;
    page.m_strLinkAtCaret.clear();
  }
  if (!Attr(attrs, "target", page.m_strLinkTargetAtCaret)) page.m_strLinkTargetAtCaret.clear();
}

}  // namespace

void CQuorinView::HandleTagHtml(PageRecord& page, plat::Dc&, const plat::Rect&, const std::string&, int closing,
                                const std::string&) {
  RecordStartOrEnd(page, closing, page.m_nHtmlStart, page.m_nHtmlEnd);
}

void CQuorinView::HandleTagHead(PageRecord& page, plat::Dc&, const plat::Rect&, const std::string&, int closing,
                                const std::string&) {
  RecordStartOrEnd(page, closing, page.m_nHeadStart, page.m_nHeadEnd);
}

void CQuorinView::HandleTagTitle(PageRecord& page, plat::Dc&, const plat::Rect&, const std::string&, int closing,
                                 const std::string&) {
  RecordStartOrEnd(page, closing, page.m_nTitleStart, page.m_nTitleEnd);
  // A stray end tag must not leave the depth below 0: that would hide the rest of the page.
  page.m_nHiddenTextDepth = closing ? std::max(page.m_nHiddenTextDepth - 1, 0) : page.m_nHiddenTextDepth + 1;
}

void CQuorinView::HandleTagBody(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string&,
                                int closing, const std::string& attrs) {
  if (closing) {
    CloseOpenTables(page, dc, clip);
    // A table that is laid out again goes back to its start: the walk meets this end tag again later.
    if (page.m_bRelayout) return;
    page.m_nBodyEnd = page.m_nPos, page.m_nBodyEndGt = page.m_nTagEnd;
    page.m_bTextVisible = 0;
    const int token = page.m_nToken;
    if (!page.m_bPaintPass && token < static_cast<int>(page.m_TokenY.size())) {
      page.m_TokenY[token] = page.m_nY;
      page.m_TokenTop[token] = page.m_nY;
      // Behind text, the end stands on the text's line.
      if (page.m_nLineTop != 0) page.m_LineBoxes.push_back({token, -page.m_nAscent, PageRecord::kObjectBox, 0});
      page.m_TokenWidth[token] = 0, page.m_TokenHeight[token] = page.m_nLineHeight;
    }
    // Never behind the body; but a walk without a caret, which carries it
    // behind all the text, keeps it there: it meets no caret at the body's
    // end, and the points it records after it are a walk's without a caret.
    if (page.m_nCaret > page.m_nPos && page.m_nCaret != kCaretBehindText) page.m_nCaret = page.m_nPos;
    CaretMark(*this, page, dc, false);
    return;
  }
  page.m_nBodyStart = page.m_nPos, page.m_nBodyStartGt = page.m_nTagEnd;
  page.m_bTextVisible = 1;
  // Never in front of the body (a negative caret means none is placed).
  if (page.m_nCaret >= 0 && page.m_nCaret <= page.m_nTagEnd) page.m_nCaret = page.m_nTagEnd + 1;
  PushElementChain(page, {kElementDocument, page.m_nPos});
  ReadColor(attrs, "bgcolor", page.m_nBgRed, page.m_nBgGreen, page.m_nBgBlue);
  if (ReadColor(attrs, "text", page.m_nTextRed, page.m_nTextGreen, page.m_nTextBlue)) {
    page.m_nBodyTextRed = page.m_nTextRed, page.m_nBodyTextGreen = page.m_nTextGreen;
    page.m_nBodyTextBlue = page.m_nTextBlue;
    SetStyleTextColor(page, plat::RGB(page.m_nTextRed, page.m_nTextGreen, page.m_nTextBlue), dc);
  }
  ReadColor(attrs, "link", page.m_nLinkRed, page.m_nLinkGreen, page.m_nLinkBlue);
  ReadColor(attrs, "vlink", page.m_nVisitedRed, page.m_nVisitedGreen, page.m_nVisitedBlue);
  ReadColor(attrs, "alink", page.m_nActiveRed, page.m_nActiveGreen, page.m_nActiveBlue);
  m_Caret.m_bInvertCaret = 1;
  std::string background;
  if (handlers::AttrAddress(attrs, "background", background)) {
    RememberReferencedFolder(*this, background);
    // Over a background picture the caret is drawn with the caret brush.
    m_Caret.m_bInvertCaret = 0;
    LoadPageBackground(page, background);
  }
}

void CQuorinView::HandleTagA(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                             const std::string& attrs) {
  if (closing) {
    if (page.m_bInLinkAtCaret && page.m_nPos >= page.m_nCaret) page.m_nLinkAtCaretEnd = page.m_nPos;
    if (page.m_nPos < page.m_nCaret) handlers::DropInnermostChainEntry(page);
    page.m_bInLinkAtCaret = 0;
    dc.SetTextColor(page.m_crTextColor);
    SetLink(page, 0);
    PopFontState(*this, page, dc);
    return;
  }
  PushFontState(*this, page);
  page.m_bInLinkAtCaret = 0;
  if (page.m_nCaret >= page.m_nPos) RecordLinkAtCaret(page, attrs);
  // Both attributes in one pass over the list, each the first of its name.
  std::optional<std::string_view> href, anchor;
  std::string_view n, v;
  for (size_t offset = 0; NextListPair(attrs, offset, n, v);) {
    if (!href && n == "href") href = v;
    else if (!anchor && n == "name") anchor = v;
  }
  if (href) RememberReferencedFolder(*this, *href);
  if (anchor) {
    const std::string value(*anchor);
    if (!page.m_bPaintPass) {
      m_Layout.m_AnchorNames.push_back(value);
      page.m_Anchors[value] = page.m_nPos;
    }
    const int token = page.m_nToken;
    if (!page.m_bPaintPass && token < static_cast<int>(page.m_TokenX.size())) {
      page.m_TokenX[token] = page.m_nX, page.m_TokenY[token] = page.m_nY, page.m_TokenTop[token] = page.m_nY;
      page.m_TokenWidth[token] = 0;
      page.m_TokenHeight[token] = page.m_TokenBoxHeight[token] = page.m_nLineHeight;
    }
    page.m_nStyleFlags |= kStyleLink;  // an anchor keeps the text colour and no underline
    if (page.m_bPaintPass && handlers::ShowsFormatMarks(*this)) PaintAnchorMarker(page, dc);
    return;
  }
  dc.SetTextColor(plat::RGB(page.m_nLinkRed, page.m_nLinkGreen, page.m_nLinkBlue));
  SetLink(page, 1);
  SelectStyleFont(page, dc);
}

void CQuorinView::HandleTagMap(PageRecord& page, plat::Dc&, const plat::Rect&, const std::string&, int closing,
                               const std::string& attrs) {
  if (closing) {
    // New areas of a selected image's map go before its end tag.
    if (!page.m_bPaintPass && !page.m_strMapName.empty()) page.m_MapEnds.emplace_back(page.m_strMapName, page.m_nPos);
    return;
  }
  page.m_strMapName.clear();
  std::string name;
  if (!Attr(attrs, "name", name)) return;
  page.m_strMapName = name;
  if (page.m_bPaintPass) return;
  auto& areas = page.m_ImageMaps[name];  // a map name used again starts its list afresh
  areas.clear();
  page.m_pReadMapAreas = &areas;
}

void CQuorinView::HandleTagArea(PageRecord& page, plat::Dc&, const plat::Rect&, const std::string&, int closing,
                                const std::string& attrs) {
  if (closing || page.m_bPaintPass || !page.m_pReadMapAreas) return;
  std::string shape, coords, href;
  Attr(attrs, "shape", shape);
  Attr(attrs, "coords", coords);
  const bool hasHref = Attr(attrs, "href", href);
  page.m_pReadMapAreas->push_back(shape + ":" + coords + ":" + std::to_string(page.m_nPos) + ":" + href);
  if (hasHref) RememberReferencedFolder(*this, href);
}
