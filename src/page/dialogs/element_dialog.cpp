/*
 * Holds what element dialogs have in common: a painted Parent button, the runner that shows
 * dialogs, a set of program services, and browsing for a linked file. Clicking Parent exchanges
 * the data and ends the dialog with the button's id, by which the caller can tell it from OK or
 * Cancel. The runner and the services are single objects for the whole program, and their users
 * test the optional functions before calling them.
 */
#include "page/dialogs/element_dialog.h"

#include <algorithm>

#include "page/engine/page_record.h"
#include "platform/gdi/dc.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/owner_draw.h"

void DrawParentButton(plat::DrawItemStruct& item, const std::string& label) {
  if (label.empty() || !item.dc) return;
  plat::Dc& dc = *item.dc;
  plat::Rect rc = item.rcItem;
  const bool focus = (item.itemState & plat::ODS_FOCUS) != 0;
  if (focus) {
    const plat::Pen oldPen = dc.SelectPen(plat::Pen{plat::PS_SOLID, 1, plat::RGB(0, 0, 0)});
    const plat::Brush oldBrush = dc.SelectBrush(plat::Brush{true, 0});
    dc.Rectangle(plat::Rect{rc.left, rc.top, rc.right, rc.bottom});
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
    // The button moves in by one pixel to leave the focus frame visible around it.
    rc = plat::Rect{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
  }
  const bool pushed = (item.itemState & plat::ODS_SELECTED) != 0;
  plat::DrawFrameControl(dc, rc, plat::DFC_BUTTON, plat::DFCS_BUTTONPUSH | (pushed ? plat::DFCS_PUSHED : 0));
  if (focus) dc.DrawFocusRect(plat::Rect{rc.left + 3, rc.top + 3, rc.right - 3, rc.bottom - 3});
  // Measured with word breaks inside the item's width, then centred.
  plat::Rect measure{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
  const unsigned format = plat::DT_WORDBREAK | plat::DT_NOPREFIX;
  // With DT_CALCRECT nothing is drawn: the rectangle shrinks to the wrapped text and the height is
  // returned.
  const int height = dc.DrawText(label, measure, format | plat::DT_CALCRECT);
  const int width = measure.Width();
  // Centred in the full item, not in the reduced rc, so the label does not shift when focus comes
  // or goes. An item from 0 to 100 with a text 40 wide starts it at (100 - 1 - 40) / 2 = 29.
  const int left = item.rcItem.left + (item.rcItem.right - 1 - item.rcItem.left - width) / 2;
  const int top = item.rcItem.top + (item.rcItem.bottom - 1 - item.rcItem.top - height) / 2;
  plat::Rect text{left, top, left + width, top + height};
  const int oldMode = dc.SetBkMode(plat::TRANSPARENT);
  dc.DrawText(label, text, format | plat::DT_CENTER);
  dc.SetBkMode(oldMode);
}

CElementDialog::CElementDialog(int templateId, std::string caption)
    : plat::Dialog(templateId), m_strCaption(std::move(caption)) {}

bool CElementDialog::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (!m_strCaption.empty()) SetWindowText(m_strCaption);
  // The control is looked up first because the button may be absent from a template.
  if (m_bDisableParent && HasControl(IDC_PARENT)) EnableWindow(IDC_PARENT, false);
  return true;
}

void CElementDialog::OnCommand(int id, int notifyCode) {
  if (id == IDC_PARENT && notifyCode == plat::BN_CLICKED) {
    OnParent();
    return;
  }
  plat::Dialog::OnCommand(id, notifyCode);
}

void CElementDialog::OnParent() {
  // A button nobody can see does nothing when clicked.
  if ((!m_bPlainParent && g_ParentButtonText.empty()) || !IsWindowEnabled(IDC_PARENT)) return;
  // If the exchange fails, the dialog stays open.
  if (UpdateData(true)) EndDialog(IDC_PARENT);
}

void CElementDialog::OnDrawItem(int id, plat::DrawItemStruct& item) {
  if (id == IDC_PARENT && !m_bPlainParent) DrawParentButton(item, g_ParentButtonText);
}

namespace {

class ModalRunner : public ElementDialogRunner {
 public:
  int Run(plat::Dialog& dialog) override { return dialog.DoModal(); }
};

// Not owned: a runner set here must outlive its use, until another or null replaces it.
ElementDialogRunner* g_Runner = nullptr;

}  // namespace

ElementDialogRunner& GetElementDialogRunner() {
  static ModalRunner modal;
  return g_Runner ? *g_Runner : modal;
}

void SetElementDialogRunner(ElementDialogRunner* runner) { g_Runner = runner; }

PageDialogServices& GetPageDialogServices() {
  static PageDialogServices services;
  return services;
}

bool AskToSaveUntitledPage(const PageLinkContext* page) {
  // A null page or a missing isUntitled counts as saved, so no question is asked.
  if (!page || !page->isUntitled || !page->isUntitled()) return true;
  const int answer = plat::MessageBox(
      "This web page has not yet been saved. In order to correctly insert an image or link, you should first "
      "save this web page. Do you wish to save now?",
      plat::ApplicationTitle(), plat::MB_YESNOCANCEL);
  if (answer == plat::IDCANCEL) return false;
  if (answer == plat::IDYES && page->saveAs) page->saveAs();
  return true;
}

std::string BrowseForLinkedFile(plat::Dialog& dialog, const PageLinkContext* page, const std::string& filter,
                                const std::string& current) {
  // A failed exchange, a cancelled save question and a cancelled file dialog all return an empty
  // string, which callers take as no change.
  if (!dialog.UpdateData(true)) return {};
  if (!AskToSaveUntitledPage(page)) return {};
  plat::FileDialog files(true, {}, current, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, filter);
  if (files.DoModal() != plat::IDOK) return {};
  const std::string path = files.GetPathName();
  // Without a page or its makeRelativePath the full path is returned.
  if (page && page->makeRelativePath) return page->makeRelativePath(path);
  return path;
}
