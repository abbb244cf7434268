#include "app/small_shared.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"

namespace {

// The templates whose views are repainted; thumbnail, site, animation and
// test views are left to the message loop.
constexpr unsigned kRedrawnTemplates[] = {129, 168, 153, 130, 139, 140, 143, 142, 144, 145, 141, 146, 147};

}  // namespace

void RedrawAllViews(plat::Window* /*window*/) {
  plat::WinApp* app = plat::GetApp();
  if (!app) return;
  const auto& templates = app->GetDocManager().GetTemplates();
  for (unsigned id : kRedrawnTemplates) {
    for (const auto& t : templates) {
      if (t->GetResourceId() != id) continue;
      for (plat::Document* doc : t->GetDocuments())
        for (plat::View* view : doc->GetViews()) {
          view->Invalidate(true);
          view->UpdateWindow();
        }
    }
  }
}

CBrowseWebDlg::CBrowseWebDlg(plat::Window* /*parent*/) : plat::Dialog(IDD) {}

bool CBrowseWebDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetFocus(IDC_URL);
  return false;  // the focus was set here
}

void CBrowseWebDlg::DoDataExchange(plat::DataExchange& dx) { plat::DDX_Text(dx, IDC_URL, m_strUrl); }
