// View menu commands of the page view that open another window on the page:
// the source and preview views of a browsed page, the file a link names,
// and an outside browser showing the page's file.
#include <cstring>
#include <filesystem>

#include "page/commands/view_commands.h"
#include "page/engine/ascii_text.h"
#include "page/engine/entities.h"
#include "page/engine/link_address.h"
#include "page/engine/paths.h"
#include "page/view/font_cache.h"
#include "page/view/page_view_timer.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/win_app.h"
#include "platform/os/launch.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned ID_VIEW_SOURCE = 32773, ID_VIEW_PREVIEW = 32775, ID_OPEN_LINKED_FILE = 33209,
                   ID_LAUNCH_NAVIGATOR = 33219, ID_LAUNCH_IEXPLORER = 33220, ID_LAUNCH_CUSTOM = 33221;

int BrowserOf(unsigned id) { return id == ID_LAUNCH_IEXPLORER ? 0 : id == ID_LAUNCH_NAVIGATOR ? 1 : 2; }

std::string BrowserProgram(unsigned id) {
  auto& program = GetPageViewServices().browserProgram;
  return program ? program(BrowserOf(id)) : std::string();
}

// A new untitled document of `tmpl` holding a copy of the browsed page.
void OpenCopyOfPage(plat::DocTemplate* tmpl, const CQuorinView& view) {
  if (!tmpl) return;
  auto* doc = dynamic_cast<CQuorinDoc*>(tmpl->OpenDocumentFile(""));
  if (!doc) return;
  const int length = view.m_Browse.m_nOwnTextLength;
  doc->SetText(std::string_view(view.m_Browse.m_OwnText.get(), length), (length / 1024 + 1) * 1024);
  doc->UpdateAllViews(nullptr, {}, nullptr);
}

// The browse view shows the document's own file (or no page of its own).
bool ShowsDocumentFile(const CQuorinView& view, const CQuorinDoc& doc) {
  if (!view.m_Page.m_pOwnText) return true;
  return doc.m_pText && view.m_Browse.m_strLocation == doc.GetPathName();
}

std::string WhyNotStarted(const std::string& program) {
  std::error_code ec;
  if (!std::filesystem::exists(program, ec)) return "the program does not exist";
  if (std::filesystem::is_directory(program, ec)) return "it is a folder";
  return "the program could not be run";
}

}  // namespace

void CQuorinView::MapViewLaunchCommands() {
  MapCommandEx(ID_VIEW_SOURCE, &CQuorinView::OnViewSource);
  MapCommandEx(ID_VIEW_PREVIEW, &CQuorinView::OnViewPreview);
  MapCommand(ID_OPEN_LINKED_FILE, &CQuorinView::OnOpenLinkedFile);
  MapUpdate(ID_OPEN_LINKED_FILE, &CQuorinView::OnUpdateOpenLinkedFile);
  MapCommandRange(ID_LAUNCH_NAVIGATOR, ID_LAUNCH_CUSTOM, &CQuorinView::OnLaunchBrowser);
  MapUpdateRange(ID_LAUNCH_NAVIGATOR, ID_LAUNCH_CUSTOM, &CQuorinView::OnUpdateLaunchBrowser);
}

// Outside browse mode, and on the document's own file, the main frame's
// Source View finds or opens the source view beside the page.
bool CQuorinView::OnViewSource(unsigned) {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!m_Browse.m_bBrowseMode || !doc || ShowsDocumentFile(*this, *doc)) return false;
  auto& source = GetPageViewServices().sourceTemplate;
  plat::DocTemplate* tmpl = source ? source() : nullptr;
  if (!tmpl) return true;
  if (m_Browse.m_bLocalPage)
    tmpl->OpenDocumentFile(m_Browse.m_strLocation);
  else
    OpenCopyOfPage(tmpl, *this);
  return true;
}

bool CQuorinView::OnViewPreview(unsigned) {
  if (!m_Browse.m_bBrowseMode) return true;  // nothing to do outside browse mode
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc) return true;
  if (m_Browse.m_strLocation == doc->GetPathName()) {
    for (plat::View* other : doc->GetViews()) {
      auto* page = dynamic_cast<CQuorinView*>(other);
      if (page && !page->m_Browse.m_bBrowseMode) {
        if (auto* frame = dynamic_cast<plat::ChildFrame*>(page->GetParentFrame())) frame->MDIActivate();
        return true;
      }
    }
  }
  if (StartsWithNoCase(m_Browse.m_strLocation, "http:") || StartsWithNoCase(m_Browse.m_strLocation, "https:")) {
    auto& pageTemplate = GetPageViewServices().pageTemplate;
    if (m_Browse.m_OwnText) OpenCopyOfPage(pageTemplate ? pageTemplate() : nullptr, *this);
  } else if (plat::WinApp* app = plat::GetApp()) {
    app->OpenDocumentFile(m_Browse.m_strLocation);
  }
  return true;
}

void CQuorinView::OnUpdateOpenLinkedFile(plat::CmdUI& ui) {
  if (DisabledForPageState(*this, ui)) return;
  const std::string& link = m_Page.m_strLinkAtCaret;
  ui.Enable((m_Page.m_nSelStyleOr & kStyleLink) && m_Page.m_nLinkKindAtCaret >= 0 && !link.empty() && link[0] != '#');
}

void CQuorinView::OnOpenLinkedFile() {
  const std::string link = PageTextToAddress(m_Page.m_strLinkAtCaret);
  if (link.empty() || link[0] == '#' || IsRemoteAddress(link) || (link.size() > 5 && StartsWithNoCase(link, "http:")))
    return;
  // The link names a file beside the page, wherever the program was started.
  const std::string path = LocalFileOfLink(GetLinkContext(), link);
  if (plat::WinApp* app = plat::GetApp()) app->OpenDocumentFile(path);
}

void CQuorinView::OnUpdateLaunchBrowser(plat::CmdUI& ui) {
  CQuorinDoc* doc = GetQuorinDoc();
  ui.Enable(doc && CanLaunchBrowser(ui.m_nID, doc->GetPathName()));
}

void CQuorinView::OnLaunchBrowser(unsigned id) {
  if (CQuorinDoc* doc = GetQuorinDoc()) LaunchBrowser(id, doc->GetPathName());
}

bool CanLaunchBrowser(unsigned id, const std::string& page) { return !page.empty() && !BrowserProgram(id).empty(); }

void LaunchBrowser(unsigned id, const std::string& page) {
  const std::string program = BrowserProgram(id);
  if (program.empty() || page.empty()) return;
  // Neither may pass for an option of the browser.
  if (program[0] == '-' || page[0] == '-') {
    plat::MessageBox("The browser " + program + " cannot be started with " + page + ": a name begins with '-'.",
                     "ERROR", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  if (!plat::LaunchProgram(program, {page}))
    plat::MessageBox("The browser " + program + " could not be started with " + page + ": " + WhyNotStarted(program) +
                         ".",
                     "ERROR", plat::MB_OK | plat::MB_ICONEXCLAMATION);
}
