/*
 * Picks a cursor or menu number from the page's layout and caret state by testing cases in order;
 * the first match wins and the page stays unchanged.
 */
#include "page/view/input/pointer_choices.h"

#include <algorithm>

#include "page/editing/image_map.h"
#include "page/editing/tokens.h"
#include "page/view/font_cache.h"
#include "platform/framework/input.h"

namespace {

// The link cursor of the page view's resources, shown in browse mode.
constexpr unsigned kLinkCursor = 247;

constexpr unsigned kFramesetMenu = 154, kFormMenu = 157, kLinkMenu = 228, kElementMenu = 150, kPageMenu = 158;

}  // namespace

unsigned CursorAt(const PageRecord& page, const BrowseState& browse, plat::Point p) {
  ImageBoxRef image;
  // Right and bottom edges are excluded: x 10 with width 5 covers 10 to 14.
  if (SelectedImage(page, image) && p.x >= image.x && p.x < image.x + image.w && p.y >= image.y &&
      p.y < image.y + image.h)
    return plat::IDC_ARROW;
  if (browse.m_bBrowseMode) {
    // The smaller count keeps the style lookup in range when the style list is shorter.
    const int n = std::min(TokenCountOf(page), static_cast<int>(page.m_TokenStyle.size()));
    for (int k = 0; k < n; ++k) {
      const int x = page.m_TokenX[k], y = page.m_TokenY[k];
      if (p.x >= x && p.x < x + page.m_TokenWidth[k] && p.y >= y && p.y < y + page.m_TokenHeight[k] &&
          (page.m_TokenStyle[k] & kStyleLink))
        return kLinkCursor;
    }
  }
  // Tested after the links, so a link under the pointer wins in browse mode.
  if (page.m_bFramesetPage) return plat::IDC_ARROW;
  if (page.m_bDragMove) return kPageDragCursor;
  return plat::IDC_IBEAM;
}

bool CaretOnFollowedLink(const PageRecord& page) {
  const int style = page.m_nSelStyleOr | page.m_nStyleAtCaret;
  // Narrower than ChooseContextMenu, which takes kinds from 0 up: kind 2 gets the link menu but is
  // not followed.
  return (style & kStyleLink) && (page.m_nLinkKindAtCaret == 0 || page.m_nLinkKindAtCaret == 1);
}

unsigned ChooseContextMenu(const PageRecord& page) {
  if (page.m_bFramesetPage) return kFramesetMenu;
  // Comes before the link test, so a link inside a form gets the form menu.
  if (page.m_bCaretInForm) return kFormMenu;
  // The style at the caret joined with the style over the selection.
  const int style = page.m_nSelStyleOr | page.m_nStyleAtCaret;
  if ((style & kStyleLink) && page.m_nLinkKindAtCaret >= 0) return kLinkMenu;
  if (!page.m_strParentMenuText.empty()) return kElementMenu;
  return kPageMenu;
}
