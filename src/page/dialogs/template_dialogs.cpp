/*
 * Moves template data between dialog controls and string members, and answers a template loader's
 * questions through modal dialogs. The prompter builds a new dialog for each question and copies
 * the result out only after OK, so false means no answer was given.
 */
#include "page/dialogs/template_dialogs.h"

#include "platform/ui/common_dialogs.h"

CCreateTemplateDlg::CCreateTemplateDlg(plat::Window* /*parent*/) : plat::Dialog(IDD) {}

void CCreateTemplateDlg::DoDataExchange(plat::DataExchange& dx) {
  std::string* lines[4] = {&m_strDescription1, &m_strDescription2, &m_strDescription3, &m_strDescription4};
  // The loop relies on the four description controls having consecutive ids: i = 3 gives 1485,
  // just below IDC_THUMBNAIL at 1486.
  for (int i = 0; i < 4; ++i) {
    plat::DDX_Text(dx, IDC_DESCRIPTION1 + i, *lines[i]);
    plat::DDV_MaxChars(dx, *lines[i], kMaxDescription);
  }
  plat::DDX_Text(dx, IDC_FILENAME, m_strFileName);
  plat::DDX_Text(dx, IDC_THUMBNAIL, m_strThumbnail);
}

void CCreateTemplateDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_BROWSE) return OnBrowse();
  plat::Dialog::OnCommand(id, notifyCode);
}

void CCreateTemplateDlg::OnBrowse() {
  // The typed descriptions are kept: they are read before the fields are filled again.
  UpdateData(true);
  plat::FileDialog dlg(true, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT | plat::OFN_FILEMUSTEXIST,
                       "GIF Files (*.gif)|*.gif|JPEG Files(*.jpg)|*.jpg|All Files (*.*)|*.*||");
  // Leaving here skips the refill, so the thumbnail field keeps what was typed.
  if (dlg.DoModal() != plat::IDOK || dlg.GetPathName().empty()) return;
  m_strThumbnail = dlg.GetPathName();
  UpdateData(false);
}

CTemplateTextReplacementDlg::CTemplateTextReplacementDlg(plat::Window* /*parent*/) : plat::Dialog(IDD) {}

void CTemplateTextReplacementDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_REPLACEMENT, m_strReplacement);
  plat::DDX_Text(dx, IDC_PROMPT, m_strPrompt);
}

bool DialogTemplatePrompter::AskText(const std::string& prompt, std::string& answer) {
  CTemplateTextReplacementDlg dlg;
  dlg.m_strPrompt = prompt;
  // A cancel leaves answer untouched, while OK on an empty field returns true with an empty
  // answer.
  if (dlg.DoModal() != plat::IDOK) return false;
  answer = dlg.m_strReplacement;
  return true;
}

bool DialogTemplatePrompter::AskFile(const std::string& filter, std::string& path) {
  plat::FileDialog dlg(true, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_FILEMUSTEXIST, filter);
  // OK without a path counts as a cancel, and path keeps its old value.
  if (dlg.DoModal() != plat::IDOK || dlg.GetPathName().empty()) return false;
  path = dlg.GetPathName();
  return true;
}
