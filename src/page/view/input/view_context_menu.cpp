// The right button of the page view: it finishes a polygon being drawn on
// an image map, or moves the caret (a press inside the selection keeps it)
// and shows the context menu that suits what lies at the caret.
#include "page/view/input/pointer_choices.h"
#include "page/view/quorin_view.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/menu.h"

namespace {

// Every item of the menu and its submenus gets its command state, as the
// items of a menu bar do before they show.
void UpdateMenuItems(plat::Menu& menu, plat::FrameWnd* frame, plat::CmdTarget& view) {
  if (frame) {
    frame->OnInitMenuPopup(menu, 0, false);
  } else {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      plat::MenuItem& item = menu.Item(i);
      if (item.separator || item.popup) continue;
      plat::CmdUI ui(item.id);
      ui.DoUpdate(&view, true);
      if (ui.enableSet()) item.enabled = ui.enabled();
      if (ui.checkSet()) item.checked = ui.check() != 0;
      if (ui.textSet()) item.text = ui.text();
    }
  }
  for (int i = 0; i < menu.GetMenuItemCount(); ++i)
    if (plat::Menu* sub = menu.GetSubMenu(i)) UpdateMenuItems(*sub, frame, view);
}

}  // namespace

void CQuorinView::ShowContextMenu(plat::Point screenPoint) {
  plat::Menu menu;
  m_Mouse.m_nContextMenuShown = ChooseContextMenu(m_Page);
  if (!menu.LoadMenu(m_Mouse.m_nContextMenuShown)) return;
  plat::Menu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  UpdateMenuItems(*popup, GetParentFrame(), *this);
  popup->TrackPopupMenu(plat::TPM_RIGHTBUTTON, screenPoint, this);
}

void CQuorinView::OnRButtonDown(unsigned, plat::Point point) {
  if (m_Browse.m_bBrowseMode && m_Page.m_pOwnText && m_Page.m_nOwnTextLength > 0) return;
  RunPendingLayout();
  const plat::Point screen = ClientToScreen(point);
  plat::Point p = point;
  ClientToDoc(p);
  if (FinishNewPolygon(p.x, p.y)) return;
  PageRecord& page = m_Page;
  if (page.m_bFramesetPage) {
    int onBorder = 0, leftOrTop = 0;
    HitTestFrameset(page, p.x, p.y, onBorder, leftOrTop);
  } else if (page.m_nSelEnd == -1) {
    HitTestText(page, p.x, p.y, 0);
    HitTestText(page, p.x, p.y, 1);
  } else {
    // A press inside the selection keeps it, so the menu acts on it.
    const int start = page.m_nCaret, end = page.m_nSelEnd;
    HitTestText(page, p.x, p.y, 0);
    if (page.m_nCaret >= start && page.m_nCaret < end) page.m_nCaret = start, page.m_nSelEnd = end;
  }
  // The element chain, link state and form flag describe the new caret
  // once the page is painted again.
  UpdateOtherViews();
  UpdateWindow();
  ShowContextMenu(screen);
}
