// The page view's 100 ms timer: the first tick's questions and windows, and
// in a focused browse view the blink phase, background sounds, finished
// downloads, queued navigation and animation repaints. Results of the
// download worker enter the view only here.
#include "page/view/page_view_timer.h"

#include <cstring>
#include <filesystem>
#include <utility>

#include "page/editing/undo.h"
#include "page/engine/paths.h"
#include "page/view/input/browse_page.h"
#include "page/view/quorin_doc.h"
#include "page/view/page_download.h"
#include "page/view/page_images.h"
#include "page/view/quorin_view.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"
#include "platform/framework/win_app.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/message_box.h"

namespace fs = std::filesystem;

PageViewServices& GetPageViewServices() {
  static PageViewServices services;
  return services;
}

namespace {

std::string AppTitle() {
  plat::WinApp* app = plat::GetApp();
  return app ? app->GetAppName() : std::string("Parvelle");
}

plat::MainFrame* MainFrameOf(CQuorinView& view) {
  auto* child = dynamic_cast<plat::ChildFrame*>(view.GetParentFrame());
  return child ? child->GetMDIFrame() : nullptr;
}

void AskAboutValidation(CQuorinView& view) {
  CQuorinDoc* doc = view.GetQuorinDoc();
  if (!doc || !doc->m_bValidationErrors) return;
  doc->m_bValidationErrors = 0;
  if (plat::MessageBox("Document had validate errors. Show error?", "ERROR", plat::MB_YESNO) != plat::IDYES) return;
  if (auto& validate = GetPageViewServices().validateHtml) validate(view);
}

// The source view beside the page, unless the document already shows
// another view; the page's frame stays in front.
void OpenSourceView(CQuorinView& view) {
  CQuorinDoc* doc = view.GetQuorinDoc();
  auto& sourceTemplate = GetPageViewServices().sourceTemplate;
  plat::DocTemplate* tmpl = sourceTemplate ? sourceTemplate() : nullptr;
  if (!doc || !tmpl) return;
  for (plat::View* other : doc->GetViews())
    if (other != &view) return;
  auto* pageFrame = dynamic_cast<plat::ChildFrame*>(view.GetParentFrame());
  plat::ChildFrame* frame = tmpl->CreateNewFrame(doc, pageFrame);
  if (!frame) return;
  tmpl->InitialUpdateFrame(frame, doc);
  if (plat::MainFrame* main = MainFrameOf(view); main && pageFrame) main->MDIActivate(pageFrame);
}

void FirstTick(CQuorinView& view) {
  if (view.m_Browse.m_bBrowseMode) return;
  plat::IniFile& settings = plat::UserSettings();
  if (settings.GetInt("Settings", "auto_open_source", 1)) OpenSourceView(view);
  const int tile = settings.GetInt("Settings", "auto_tile", 2);
  if (tile != 0)
    if (plat::MainFrame* main = MainFrameOf(view)) main->MDITile(tile == 1);
}

// What a finished request left, taken out before anything can start the next download.
struct Finished {
  bool success = false, cancelled = false;
  std::string url, text;
};

void TakePageText(CQuorinView& view, const Finished& f, bool addToList) {
  if (f.text.empty()) return;
  // No login of the address is kept or shown.
  const std::string url = StripUrlUserInfo(f.url);
  view.m_Browse.m_strLocation = url;
  if (auto& show = GetPageViewServices().showLocation) show(view, url, addToList);
  if (plat::Document* doc = view.GetDocument())
    for (plat::FrameWnd* frame : plat::FramesOf(*doc)) frame->OnUpdateFrameTitle(true);
  const int at = view.m_Browse.m_nHistoryIndex;
  const bool same =
      at >= 0 && at < static_cast<int>(view.m_Browse.m_VisitedUrls.size()) && view.m_Browse.m_VisitedUrls[at] == url;
  if (!same) {
    view.m_Browse.m_VisitedUrls.push_back(url);
    view.m_Browse.m_nHistoryIndex = static_cast<int>(view.m_Browse.m_VisitedUrls.size()) - 1;
  }
  view.FreeSubPages(view.m_Page);  // sub-pages own their texts
  ClearBrowseCaches(view.m_Browse);
  TakeCopyOfText(view.m_Browse, view.m_Page, f.text);
  view.m_Page.m_nCaret = 0, view.m_Page.m_nSelEnd = -1;
  view.OnUpdate(nullptr, {}, nullptr);
  view.UpdateWindow();
  view.ScrollToPosition({0, 0});
  view.Invalidate(true);
}

void RemoveFile(const std::string& path) {
  std::error_code ec;
  if (!path.empty()) fs::remove(path, ec);
}

void TakeFile(CQuorinView& view, const std::string& key, const std::string& file) {
  if (view.m_Download.m_bFrameSourceDownload) {
    RecordDownloadedFile(view, key, file);
    view.OnUpdate(nullptr, {}, nullptr);
    return;
  }
  std::error_code ec;
  std::shared_ptr<ImageCacheEntry> entry;
  if (fs::is_regular_file(file, ec) && HasAllowedImageSignature(file)) entry = LoadImageEntry(file);
  if (!entry) {
    // Not a picture: never asked for again, and nothing left behind.
    view.m_Browse.FailedUrlSet.insert(key);
    RemoveFile(file);
    return;
  }
  view.m_Browse.BrowseImageCache[key] = entry;
  RecordDownloadedFile(view, key, file);
  view.OnUpdate(nullptr, {}, nullptr);
}

void CompleteDownload(CQuorinView& view) {
  DownloadRequest& r = *view.m_Download.m_pDownload;
  if (!view.m_Download.m_bDownloading || !r.m_bDone.load(std::memory_order_acquire)) return;
  view.m_Download.m_bDownloading = 0;
  r.m_bDone = 0;
  Finished f;
  f.success = r.m_bSuccess.exchange(0) != 0;
  f.cancelled = r.m_bCancel.load() != 0;
  f.url = r.m_strUrl;
  f.text = std::move(r.m_strReceivedText);
  r.m_strReceivedText.clear();
  const bool addToList = view.m_Download.m_bAddUrlToList != 0;
  view.m_Download.m_bAddUrlToList = 0;
  const std::string key = view.m_Download.m_strDownloadKey, file = view.m_Download.m_strDownloadFile;
  if (f.success) {
    if (view.m_Download.m_nDownloadKind == 0)
      TakePageText(view, f, addToList);
    else
      TakeFile(view, key, file);
  } else if (view.m_Download.m_nDownloadKind == 1) {
    view.m_Browse.FailedUrlSet.insert(key);
    RemoveFile(file);
  } else if (!f.cancelled) {
    plat::MessageBox("cannot get web page " + StripUrlUserInfo(f.url), AppTitle(), plat::MB_OK);
  }
  view.ShowDownloadStatus();
}

}  // namespace

void CQuorinView::OnTimer(unsigned id) {
  if (id == kTypingLayoutTimerId) {
    KillTimer(id);  // a single shot
    RunPendingLayout();
    return;
  }
  if (id == kTitleTimerId) {
    KillTimer(id);
    if (!std::exchange(m_Edit.m_bTitlesAfterPaint, false)) return;
    if (CQuorinDoc* doc = GetQuorinDoc()) doc->OnChangedViewList();
    return;
  }
  if (id == kLayoutSliceTimerId) {
    // The idle pass waits for the last slice; the undo copy a key left waiting does not.
    if (CQuorinDoc* doc = GetQuorinDoc()) CopyPendingUndoWhenRoomIsReady(*doc);
    LayOutNextSlice();  // which sets the timer again while the layout is unfinished
    return;
  }
  if (id != kPageViewTimerId) {
    plat::ScrollView::OnTimer(id);
    return;
  }
  AskAboutValidation(*this);
  if (m_Display.m_nTimerTicks == 0) FirstTick(*this);
  ++m_Display.m_nTimerTicks;
  if (!m_Browse.m_bBrowseMode || !m_Page.m_pOwnText) {
    // A view of the document's own text (the editing view) fetches its web
    // images too: their downloads end here, whatever holds the focus, or
    // nothing would ever end them and the status bar would wait for good.
    if (m_Download.m_pDownload) CompleteDownload(*this);
    return;
  }
  if (!HasFocus()) return;
  const int phase = (m_Display.m_nTimerTicks / 5) % 3;
  if (phase == 0) m_Caret.m_bBlinkOn = 1;
  if (phase == 2) m_Caret.m_bBlinkOn = 0;
  if (auto& sounds = GetPageViewServices().tickBackgroundSounds) sounds(*this, m_Page);
  if (m_Download.m_pDownload) CompleteDownload(*this);
  if (!m_Download.m_bDownloading && !m_Download.m_strQueuedUrl.empty()) {
    m_Browse.m_bLocalPage = 0;
    StartPageDownload(m_Download.m_strQueuedUrl);
    m_Download.m_strQueuedUrl.clear();
  }
  if (!m_Download.m_bDownloading && m_Page.m_bAnimated && PageClockMs() - m_Paint.m_nLastPaintTime > 500)
    Invalidate(true);
}
