/*
 * Shows the message its view puts in m_strMessage, asks the view for the next problem on Next, and
 * leaves through Close whichever button ends it.
 */
#include "page/source/checker_dialog.h"

#include "page/source/source_view.h"
#include "platform/ui/message_box.h"

CValidationDlg::CValidationDlg(CSourceView* owner) : plat::Dialog(IDD_VALIDATION), m_pOwner(owner) {}

void CValidationDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_VALIDATION_MESSAGE, m_strMessage);
}

void CValidationDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_VALIDATION_NEXT) return OnNext();
  plat::Dialog::OnCommand(id, notifyCode);
}

void CValidationDlg::OnOK() { Close(); }

void CValidationDlg::OnCancel() { Close(); }

void CValidationDlg::Close() {
  // Unhooked before DestroyWindow, and only if the view still points here, so a different dialog's
  // pointer is left alone.
  if (m_pOwner && m_pOwner->m_pValidationDlg == this) m_pOwner->m_pValidationDlg = nullptr;
  m_pOwner = nullptr;
  DestroyWindow();
}

void CValidationDlg::OnNext() {
  if (!m_pOwner) return Close();
  if (!m_pOwner->ShowValidationReport(false)) {
    plat::MessageBox("No more errors found", plat::ApplicationTitle(), plat::MB_OK);
    Close();
  }
}
