// The test view as a small browser: the history and its commands, the
// address box, opening local files and fetching web pages, and following
// links. A browse view never edits the document; it shows its own copy of
// each page it visits.
#include <algorithm>
#include <cstring>
#include <vector>

#include "page/engine/ascii_text.h"
#include "page/engine/link_address.h"
#include "page/engine/paths.h"
#include "page/view/input/browse_page.h"
#include "page/view/page_download.h"
#include "page/view/page_view_timer.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/files/whole_file.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"
#include "platform/framework/win_app.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/notify_codes.h"

namespace {

constexpr unsigned ID_TEST_VIEW = 33087, ID_BACK = 33088, ID_FORWARD = 33089, ID_HOME = 33090,
                   ID_RELOAD = 33091, ID_OPEN_LOCAL_PAGE = 33092, ID_BROWSE_WEB = 33167,
                   ID_STOP_DOWNLOAD = 33181, ID_ADDRESS_BOX = 33182, ID_BROWSE_BAR = 208;

std::string AppTitle() {
  plat::WinApp* app = plat::GetApp();
  return app ? app->GetAppName() : std::string("Parvelle");
}

// A local file read whole into a buffer of whole kilobytes, NUL-terminated.
bool ReadPageFile(const std::string& path, std::unique_ptr<char[]>& buffer, int& length) {
  std::vector<uint8_t> bytes;
  if (path.empty() || !plat::ReadWholeFile(path, &bytes, size_t{1} << 30)) return false;
  const size_t capacity = (bytes.size() / 1024 + 1) * 1024;
  buffer = std::make_unique<char[]>(capacity);
  if (!bytes.empty()) std::memcpy(buffer.get(), bytes.data(), bytes.size());
  buffer[bytes.size()] = '\0';
  length = static_cast<int>(bytes.size());
  return true;
}

void RefreshFrameTitles(CQuorinView& view) {
  if (plat::Document* doc = view.GetDocument())
    for (plat::FrameWnd* frame : plat::FramesOf(*doc)) frame->OnUpdateFrameTitle(true);
}

// A link a web page may not follow: a local path or a file: address (a
// fetched page never reaches the user's files).
bool IsLocalLinkOfWebPage(const std::string& link) {
  if (StartsWithNoCase(link, "file:")) return true;
  if (link.size() > 2 && link[1] == ':') return true;  // a drive path of a page written on Windows
  return link.size() > 1 && link[0] == '\\' && link[1] == '\\';
}

void LinkedFileNotFound(const std::string& path) {
  plat::MessageBox("Linked File \"" + path + "\" not found", AppTitle(), plat::MB_OK);
}

}  // namespace

void CQuorinView::MapBrowseCommands() {
  MapCommand(ID_TEST_VIEW, &CQuorinView::OnTestView);
  MapUpdate(ID_TEST_VIEW, &CQuorinView::OnUpdateTestView);
  MapCommand(ID_BACK, &CQuorinView::OnBack);
  MapUpdate(ID_BACK, &CQuorinView::OnUpdateBack);
  MapCommand(ID_FORWARD, &CQuorinView::OnForward);
  MapUpdate(ID_FORWARD, &CQuorinView::OnUpdateForward);
  MapCommand(ID_HOME, &CQuorinView::OnHome);
  MapUpdate(ID_HOME, &CQuorinView::OnUpdateHome);
  MapCommand(ID_RELOAD, &CQuorinView::OnReload);
  MapUpdate(ID_RELOAD, &CQuorinView::OnUpdateReload);
  MapCommand(ID_OPEN_LOCAL_PAGE, &CQuorinView::OnOpenLocalPage);
  MapCommand(ID_BROWSE_WEB, &CQuorinView::OnBrowseWeb);
  MapCommand(ID_STOP_DOWNLOAD, &CQuorinView::OnStopDownload);
  for (unsigned id : {ID_OPEN_LOCAL_PAGE, ID_BROWSE_WEB, ID_STOP_DOWNLOAD})
    MapUpdate(id, &CQuorinView::OnUpdateBrowseOnly);
  MapNotify(ID_ADDRESS_BOX, plat::CBN_SELCHANGE, &CQuorinView::OnAddressSelect);
  MapNotify(ID_BROWSE_BAR, plat::NM_RETURN, &CQuorinView::OnAddressReturn);
}

// ---- Test View

void CQuorinView::OnTestView() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc) return;
  for (plat::View* other : doc->GetViews()) {
    auto* page = dynamic_cast<CQuorinView*>(other);
    if (page && page->m_Browse.m_bBrowseMode) {
      if (auto* frame = dynamic_cast<plat::ChildFrame*>(page->GetParentFrame())) frame->MDIActivate();
      return;
    }
  }
  auto& pageTemplate = GetPageViewServices().pageTemplate;
  plat::DocTemplate* tmpl = pageTemplate ? pageTemplate() : doc->GetDocTemplate();
  if (!tmpl) return;
  plat::ChildFrame* frame = tmpl->CreateNewFrame(doc, dynamic_cast<plat::ChildFrame*>(GetParentFrame()));
  if (!frame) return;
  tmpl->InitialUpdateFrame(frame, doc);
  CQuorinView* v = nullptr;
  for (plat::View* other : doc->GetViews())
    if (auto* page = dynamic_cast<CQuorinView*>(other); page && page != this && !page->m_Browse.m_bBrowseMode) v = page;
  if (!v) return;
  v->m_Browse.m_bBrowseMode = 1;
  v->m_Display.m_nBrowserMode = m_Display.m_nBrowserMode;
  v->m_Page.m_bFramesetPage = m_Page.m_bFramesetPage;
  v->FreeSubPages(v->m_Page);
  ClearBrowseCaches(v->m_Browse);
  const int length = doc->m_pText ? doc->m_nLength : 0;
  const size_t capacity = std::max<size_t>(static_cast<size_t>(doc->m_nCapacity), length + 1);
  auto copy = std::make_unique<char[]>(capacity);
  if (length) std::memcpy(copy.get(), doc->m_pText, length);
  copy[length] = '\0';
  TakeOwnText(v->m_Browse, v->m_Page, std::move(copy), length);
  v->m_Browse.m_VisitedUrls.assign(1, doc->GetPathName());
  v->m_Browse.m_nHistoryIndex = 0;
  v->m_Browse.m_strLocation = doc->GetPathName();
  v->m_Browse.m_bLocalPage = 1;
  RefreshFrameTitles(*v);
  v->OnUpdate(nullptr, {}, nullptr);
  // V was activated while it still edited: its bars are set again now that
  // it browses (the Navigate bar shows, the text style boxes rest).
  v->ShowBarsForActivation();
}

void CQuorinView::OnUpdateTestView(plat::CmdUI& ui) {
  ui.Enable(true);
  ui.SetCheck(m_Browse.m_bBrowseMode ? 1 : 0);
}

// ---- History

void CQuorinView::OnUpdateBack(plat::CmdUI& ui) { ui.Enable(m_Browse.m_bBrowseMode && m_Browse.m_nHistoryIndex > 0); }

void CQuorinView::OnUpdateForward(plat::CmdUI& ui) {
  ui.Enable(m_Browse.m_bBrowseMode && m_Browse.m_nHistoryIndex < static_cast<int>(m_Browse.m_VisitedUrls.size()) - 1);
}

void CQuorinView::OnUpdateHome(plat::CmdUI& ui) { ui.Enable(m_Browse.m_bBrowseMode && !m_Browse.m_VisitedUrls.empty()); }

void CQuorinView::OnUpdateReload(plat::CmdUI& ui) {
  ui.Enable(m_Browse.m_bBrowseMode && m_Browse.m_nHistoryIndex < static_cast<int>(m_Browse.m_VisitedUrls.size()));
}

void CQuorinView::OnUpdateBrowseOnly(plat::CmdUI& ui) { ui.Enable(m_Browse.m_bBrowseMode != 0); }

void CQuorinView::OnBack() {
  if (m_Browse.m_nHistoryIndex > 0) GoToHistoryEntry(m_Browse.m_nHistoryIndex - 1, HistoryStep::kBack);
}

void CQuorinView::OnForward() {
  if (m_Browse.m_nHistoryIndex + 1 < static_cast<int>(m_Browse.m_VisitedUrls.size()))
    GoToHistoryEntry(m_Browse.m_nHistoryIndex + 1, HistoryStep::kForward);
}

void CQuorinView::OnHome() {
  if (!m_Browse.m_VisitedUrls.empty()) GoToHistoryEntry(0, HistoryStep::kAppend);
}

void CQuorinView::GoToHistoryEntry(int index, HistoryStep step) {
  const std::string entry = m_Browse.m_VisitedUrls[index];
  if (IsRemoteAddress(entry)) {
    // The index moves first; the arriving page finds its entry there.
    m_Browse.m_nHistoryIndex = index;
    m_Browse.m_bLocalPage = 0;
    DownloadPage(entry, false);
    return;
  }
  ShowLocalEntry(entry, step, true);
}

void CQuorinView::OnReload() {
  if (m_Browse.m_nHistoryIndex < 0 || m_Browse.m_nHistoryIndex >= static_cast<int>(m_Browse.m_VisitedUrls.size())) return;
  const std::string entry = m_Browse.m_VisitedUrls[m_Browse.m_nHistoryIndex];
  // A web page is fetched again; the history stays as it is.
  if (IsRemoteAddress(entry)) {
    m_Browse.m_bLocalPage = 0;
    DownloadPage(entry, false);
    return;
  }
  ShowLocalEntry(entry, HistoryStep::kNone, true);
}

// ---- Showing a text of the view's own

void CQuorinView::BrowseHelpPage(const std::string& path, std::string_view text) {
  m_Browse.m_bBrowseMode = 1;
  m_Display.m_nBrowserMode = kRenderNavigator;
  m_Page.m_bFramesetPage = 0;
  m_Browse.m_nHistoryIndex = 0;
  m_Browse.m_strLocation = path;
  TakeCopyOfText(m_Browse, m_Page, text);
}

// ---- Showing a local file

bool CQuorinView::ShowLocalEntry(const std::string& entry, HistoryStep step, bool lookUpAnchor) {
  m_Browse.m_bLocalPage = 1;
  const std::string path = LinkPath(entry);
  std::unique_ptr<char[]> text;
  int length = 0;
  if (!ReadPageFile(path, text, length)) return false;
  if (step != HistoryStep::kNone) {
    m_Browse.m_strLocation = path;
    RefreshFrameTitles(*this);
    // The address box shows the page shown, as it does for a fetched one.
    if (auto& show = GetPageViewServices().showLocation) show(*this, entry, false);
  }
  switch (step) {
    case HistoryStep::kBack: --m_Browse.m_nHistoryIndex; break;
    case HistoryStep::kForward: ++m_Browse.m_nHistoryIndex; break;
    case HistoryStep::kAppend:
      m_Browse.m_VisitedUrls.push_back(entry);
      m_Browse.m_nHistoryIndex = static_cast<int>(m_Browse.m_VisitedUrls.size()) - 1;
      break;
    case HistoryStep::kNone: break;
  }
  FreeSubPages(m_Page);
  ClearBrowseCaches(m_Browse);
  TakeOwnText(m_Browse, m_Page, std::move(text), length);
  m_Page.m_nHitFrame = -1;
  m_Page.m_nCaret = 0;
  m_Page.m_nSelEnd = -1;
  OnUpdate(nullptr, {}, nullptr);
  UpdateWindow();
  const std::string name = LinkFragment(entry);
  if (lookUpAnchor && !name.empty()) {
    if (auto found = m_Page.m_Anchors.find(name); found != m_Page.m_Anchors.end()) m_Page.m_nCaret = found->second;
  }
  ScrollCaretToTop();
  Invalidate(true);
  return true;
}

void CQuorinView::MoveCaretToAnchor(PageRecord& page, const std::string& name) {
  const auto found = page.m_Anchors.find(name);
  if (found == page.m_Anchors.end()) {
    plat::MessageBox("Local Anchor \"" + name + "\" not found", AppTitle(), plat::MB_OK);
    return;
  }
  page.m_nCaret = found->second;
  page.m_nSelEnd = -1;
  ScrollCaretToTop();
  Invalidate(true);
}

// ---- Open, Browse, the address box

void CQuorinView::OnOpenLocalPage() {
  plat::FileDialog dlg(true, {}, {}, plat::OFN_HIDEREADONLY,
                       "Web Pages (*.htm,*.html)|*.htm;*.html|All Files (*.*)|*.*||");
  if (dlg.DoModal() != plat::IDOK) return;
  NavigateAddress(dlg.GetPathName(), false);
}

void CQuorinView::OnBrowseWeb() {
  auto& ask = GetPageViewServices().askWebAddress;
  std::string address = "http://";
  if (!ask || !ask(address)) return;
  DownloadPage(address, true);
}

void CQuorinView::OnStopDownload() {
  if (m_Download.m_bDownloading && m_Download.m_pDownload) m_Download.m_pDownload->m_bCancel = 1;
  ShowDownloadStatus();
}

void CQuorinView::DownloadPage(const std::string& url, bool addToList) {
  if (m_Download.m_bDownloading) {
    m_Download.m_pDownload->m_bCancel = 1;
    m_Download.m_strQueuedUrl = url;
    ShowDownloadStatus();
    return;
  }
  m_Browse.m_bLocalPage = 0;
  m_Download.m_bAddUrlToList = addToList ? 1 : 0;
  StartPageDownload(url);
}

void CQuorinView::NavigateAddress(const std::string& address, bool addToList) {
  if (m_Download.m_bDownloading) {
    DownloadPage(address, addToList);
    return;
  }
  // An absolute path names a local file; anything else is a web address.
  if (!address.empty() && address[0] == '/') {
    if (ShowLocalEntry(address, HistoryStep::kAppend, false))
      if (auto& show = GetPageViewServices().showLocation) show(*this, address, true);
    return;
  }
  if (address.empty()) return;
  DownloadPage(address, addToList);
}

void CQuorinView::OnAddressReturn() {
  auto& text = GetPageViewServices().addressText;
  if (text) NavigateAddress(text(false), true);
  SetFocus();
}

void CQuorinView::OnAddressSelect() {
  auto& text = GetPageViewServices().addressText;
  if (text)
    if (const std::string address = text(true); !address.empty()) NavigateTo(address);
  SetFocus();
}

void CQuorinView::NavigateTo(const std::string& address) { NavigateAddress(address, false); }

// ---- Following links

void CQuorinView::FollowLink(const std::string& link) {
  if (m_Download.m_bDownloading) {
    // The queued address is fetched as it stands: a link of a fetched page
    // is joined to the page's address first.
    DownloadPage(m_Browse.m_bLocalPage ? link : ResolveUrl(LinkPath(link), m_Browse.m_strLocation), false);
    return;
  }
  if (!link.empty() && link[0] == '#') {
    m_Browse.m_VisitedUrls.push_back(LinkPath(m_Browse.m_strLocation) + link);
    m_Browse.m_nHistoryIndex = static_cast<int>(m_Browse.m_VisitedUrls.size()) - 1;
    if (auto& show = GetPageViewServices().showLocation) show(*this, m_Browse.m_VisitedUrls.back(), false);
    MoveCaretToAnchor(m_Page, link.substr(1));
    return;
  }
  if (link.empty()) return;
  if (!m_Browse.m_bLocalPage) {
    // A fetched page: every link is an address on the web, never a local file.
    const std::string url = ResolveUrl(LinkPath(link), m_Browse.m_strLocation);
    if (IsLocalLinkOfWebPage(link) || !IsRemoteAddress(url)) return LinkedFileNotFound(link);
    DownloadPage(url, false);
    return;
  }
  if (IsRemoteAddress(link)) {
    DownloadPage(LinkPath(link), false);
    return;
  }
  m_Page.m_nCaret = 0;
  m_Page.m_nSelEnd = -1;
  // The history keeps the resolved path, so that going back to it does not
  // depend on the page shown at the time.
  const std::string path = LocalFileOfLink(GetLinkContext(), link);
  const std::string fragment(SplitAddress(link).fragment);
  if (!ShowLocalEntry(path + fragment, HistoryStep::kAppend, true)) LinkedFileNotFound(path);
}
