// Font tags: face, size and colour up to the end tag; basefont sets the size
// that relative sizes count from.
#include <algorithm>

#include "page/engine/color_text.h"
#include "page/engine/tag_scanner.h"
#include "page/view/handlers_common.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"

// Applies font tags to the running text style and keeps the base size that signed sizes are added
// to. A start tag saves the font state, applies face, size and colour in that order, then pushes
// an inline style entry; the end tag pops both unless NavigatorEndTagRule reports it handled.
void CQuorinView::HandleTagFont(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& name,
                                int closing, const std::string& attrs) {
  if (closing) {
    if (NavigatorEndTagRule(*this, page, dc, clip, name, closing, attrs, kInlineFont)) return;
    PopInlineStyle(*this, page, kInlineFont);
    PopFontState(*this, page, dc);
    return;
  }
  // Saved even when the tag has no attributes, because the end tag's pop does not look at them.
  PushFontState(*this, page);
  // The first of each attribute, read in one pass over the list.
  constexpr std::string_view kNames[] = {"face", "size", "color"};
  const auto [face, size, color] = FirstValues(attrs, kNames);
  if (face) {
    FaceOverride(page) = handlers::ResolveFaceList(std::string(*face));
    page.m_strCreateFace = FaceOverride(page);
    SelectStyleFont(page, dc);
  }
  if (size) {
    const std::string_view value = *size;
    long long n = 3;
    if (!value.empty() && (value[0] == '+' || value[0] == '-'))
      n = static_cast<long long>(handlers::ReadDecimal(value)) + page.m_nBaseFontSize;
    else if (!value.empty())
      n = handlers::ReadDecimal(value);
    // With a base of 3, "+2" gives 5 and index 4, while "-9" gives -6, held at 1, index 0. The sum
    // is long long since ReadDecimal can return INT_MAX.
    SetFontSize(page, static_cast<int>(std::clamp<long long>(n, 1, 7)) - 1);
    SelectStyleFont(page, dc);
  }
  if (color) {
    page.m_strColorText = *color;
    if (IsColorText(*color)) {
      int r = 0, g = 0, b = 0;
      ParseColorText(*color, r, g, b);
      page.m_nTextRed = r, page.m_nTextGreen = g, page.m_nTextBlue = b;
      SetStyleTextColor(page, plat::RGB(r, g, b), dc);
    }
  }
  // For a tag the selection touches, And keeps the flags common to the selection and Or those
  // found anywhere in it.
  if (page.m_nSelEnd >= page.m_nPos && page.m_nCaret < page.m_nTagEnd) {
    page.m_nSelStyleAnd &= page.m_nStyleFlags;
    page.m_nSelStyleOr |= page.m_nStyleFlags;
  }
  PushInlineStyle(*this, page, kInlineFont);
}

void CQuorinView::HandleTagBasefont(PageRecord& page, plat::Dc&, const plat::Rect&, const std::string&, int closing,
                                    const std::string& attrs) {
  if (closing) return;
  const int n = handlers::AttrNumber(attrs, "size", 0);
  // Sizes outside 1 to 7, and a missing one read as 0, leave the base unchanged.
  if (n >= 1 && n <= 7) page.m_nBaseFontSize = n;
}
