// The source view's Edit > Validate HTML and the selection of each problem
// the checker reports.

#include "page/source/checker_dialog.h"
#include "page/source/source_view.h"
#include "page/view/quorin_doc.h"
#include "platform/ui/message_box.h"

void CSourceView::OnValidateHtml() { ValidateHtml(); }

// True means a problem was found and selected, not that the page passed.
bool CSourceView::ValidateHtml() {
  if (ShowValidationReport(true)) return true;
  plat::MessageBox("No errors found", plat::ApplicationTitle(), plat::MB_OK);
  return false;
}

bool CSourceView::ShowValidationReport(bool fromStart) {
  m_Validator.m_pDocument = GetQuorinDoc();
  int state = 0, code = 0, start = 0, end = -1;
  const bool found = fromStart ? m_Validator.Validate(state, code, start, end)
                               : m_Validator.NextError(state, code, start, end);
  if (!found) return false;
  m_nCaret = start;
  m_nSelEnd = end;
  ClampSelection();
  if (!m_pValidationDlg) {
    auto* dlg = new CValidationDlg(this);
    dlg->SetAutoDelete(true);
    if (!dlg->Create()) {
      delete dlg;
      // The problem is already selected, so this still counts as found; false would make
      // ValidateHtml announce that there are no errors.
      return true;
    }
    m_pValidationDlg = dlg;
  }
  // An open dialog is reused: the new message goes into the member first and UpdateData(false)
  // then puts it in the control.
  m_pValidationDlg->m_strMessage = ValidationMessage(state, code, m_Validator.m_strMissingEndTag, !fromStart);
  Relayout();
  ScrollCaretIntoView();
  Invalidate(true);
  m_pValidationDlg->UpdateData(false);
  m_pValidationDlg->SetFocus(IDC_VALIDATION_NEXT);
  return true;
}

void CSourceView::CloseValidationDialog() {
  // Close clears the view's pointer itself while the dialog's owner is set.
  if (m_pValidationDlg) m_pValidationDlg->Close();
  m_pValidationDlg = nullptr;
}
