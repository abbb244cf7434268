/*
 * Carries the site dialogs' fields to and from their controls and asks for a new site's start
 * page. The progress dialog reports back to its owner view: Stop goes through the view to its
 * document, while a dismissal only sets a flag on the view. A new document takes its start page
 * only after both questions are answered.
 */
#include "site/site_dialogs.h"

#include "page/view/page_view_timer.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "site/site_map_doc.h"

namespace {
// Label and pattern alternate between bars; a double bar ends the list.
constexpr const char* kWebPagesFilter = "Web Pages (*.htm,*.html)|*.htm;*.html|All Files (*.*)|*.*||";
}

void CNewSiteTreeDlg::DoDataExchange(plat::DataExchange& dx) { plat::DDX_Radio(dx, IDC_LOCAL_FILE, m_nSource); }

void CBuildingSiteTreeDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_IMAGES, m_strImages);
  plat::DDX_Text(dx, IDC_PAGES, m_strPages);
  plat::DDX_Text(dx, IDC_CURRENT_PAGE, m_strCurrentPage);
}

void CBuildingSiteTreeDlg::OnOK() {
  if (m_pOwnerView) {
    if (CSiteMapDoc* doc = m_pOwnerView->Doc()) doc->RequestStop();
  }
  EndDialog(plat::IDOK);
}

void CBuildingSiteTreeDlg::OnCancel() {
  if (m_pOwnerView) m_pOwnerView->m_bProgressDismissed = true;
  EndDialog(plat::IDCANCEL);
}

void CBuildingSiteTreeDlg::OnDestroy() {
  // The pointer is cleared after this call, so the null checks in the other handlers then skip the
  // view.
  if (m_pOwnerView) m_pOwnerView->ForgetProgress(this);
  m_pOwnerView = nullptr;
}

void CSiteTreeItemRenameDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_FILE_NAME, m_strFileName);
  plat::DDX_Text(dx, IDC_TITLE, m_strTitle);
}

bool AskStartPageFile(std::string& path) {
  plat::FileDialog dlg(true, "", "", plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, kWebPagesFilter);
  if (dlg.DoModal() != plat::IDOK) return false;
  // Cancelling leaves `path` untouched, but an empty choice overwrites it before false is
  // returned.
  path = dlg.GetPathName();
  return !path.empty();
}

bool AskStartPageUrl(std::string& url) {
  auto& ask = GetPageViewServices().askWebAddress;
  std::string typed = "http://";
  // With no handler set, this counts as a cancel and `url` keeps its value.
  if (!ask || !ask(typed)) return false;
  url = typed;
  return true;
}

// --- a new document ---

bool CSiteMapDoc::OnNewDocument() {
  if (!plat::Document::OnNewDocument()) return false;
  SetModifiedFlag(true);
  CNewSiteTreeDlg dlg;
  // Replaces the default -1, so the dialog opens with Local File chosen.
  dlg.m_nSource = 0;
  if (dlg.DoModal() != plat::IDOK) return false;
  std::string start;
  if (dlg.m_nSource == 0) {
    if (!AskStartPageFile(start)) return false;
  } else if (dlg.m_nSource == 1) {
    if (!AskStartPageUrl(start)) return false;
  } else {
    return false;
  }
  // Reached only with an answer, so a cancel leaves these members as they were.
  m_strStartPage = start;
  m_strSelectedPage = m_strStartPage;
  m_bNewDocPending = 1;
  return true;
}
