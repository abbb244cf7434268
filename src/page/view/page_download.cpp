// The page view's side of starting, watching and abandoning a download.
#include "page/view/page_download.h"

#include <filesystem>
#include <system_error>

#include "page/engine/paths.h"
#include "page/view/quorin_view.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"
#include "platform/framework/win_app.h"
#include "platform/net/http_get.h"
#include "platform/os/temp_file.h"
#include "platform/ui/message_box.h"

namespace {

// The worker runs as the view's background job; the view's timer takes its
// result once the request's done flag is set.
void StartDownloadJob(DownloadState& download, int (*proc)(std::shared_ptr<DownloadRequest>)) {
  std::shared_ptr<DownloadRequest> request = download.m_pDownload;
  if (!download.m_DownloadJob.Start([proc, request](plat::JobControl&) { proc(request); }))
    request->m_bDone.store(1, std::memory_order_release);  // no thread: a failed download
}

}  // namespace

std::string DownloadStatusText(const DownloadState& download) {
  if (!download.m_bDownloading) return "Done";
  const DownloadRequest& r = *download.m_pDownload;
  if (r.m_bCancel.load()) {
    if (!download.m_strQueuedUrl.empty())
      return "Contacting Server for " + StripUrlUserInfo(download.m_strQueuedUrl);
    return "Canceling Current Download";
  }
  const int received = r.m_nBytesReceived.load(), total = r.m_nTotalLength.load();
  // The URL belongs to the worker while it runs, but it is written only
  // before the worker starts: reading it here races with nothing.
  const std::string url = StripUrlUserInfo(r.m_strUrl);
  if (download.m_nDownloadKind == 0 && received == 0) return "Contacting Server for " + url;
  if (total == 0) return "Downloading " + url;
  auto kb = [](int n) { return std::to_string((static_cast<int64_t>(n) + 512) / 1024); };
  return "Downloading " + url + ", " + kb(received) + "K of " + kb(total) + "K";
}

void CQuorinView::ShowDownloadStatus() {
  auto* child = dynamic_cast<plat::ChildFrame*>(GetParentFrame());
  plat::MainFrame* main = child ? child->GetMDIFrame() : nullptr;
  if (main) main->SetMessageText(DownloadStatusText(m_Download));
}

namespace {

// Steps 1 to 4 of both starters; false when a download already runs.
bool PrepareDownload(CQuorinView& view, const std::string& url, int kind) {
  if (view.m_Download.m_bDownloading) {
    plat::WinApp* app = plat::GetApp();
    plat::MessageBox("Previous download not finished", app ? app->GetAppName() : std::string("Parvelle"),
                     plat::MB_OK);
    return false;
  }
  view.m_Download.m_bDownloading = 1;
  // The worker of the last download has set its done flag; once its thread
  // is over, nobody else holds the request.
  view.m_Download.m_DownloadJob.Wait();
  DownloadRequest& r = *view.m_Download.m_pDownload;
  r.m_bDone = 0, r.m_bSuccess = 0;
  r.m_strReceivedText.clear();
  r.m_strUrl = url;
  view.m_Download.m_nDownloadKind = kind;
  view.m_Download.m_bFrameSourceDownload = 0;
  r.m_bCancel = 0;
  r.m_nTotalLength = 0, r.m_nBytesReceived = 0;
  return true;
}

bool HasHttpScheme(const std::string& url) { return plat::IsHttpUrl(url); }

}  // namespace

void CQuorinView::StartPageDownload(const std::string& url) {
  const std::string full = HasHttpScheme(url) ? url : "http://" + url;
  if (!PrepareDownload(*this, full, 0)) return;
  m_Download.m_pDownload->m_strLocalFile.clear();
  ShowDownloadStatus();
  StartDownloadJob(m_Download, &DownloadTextThreadProc);
}

void CQuorinView::StartFileDownload(const std::string& url, const std::string& localFile) {
  if (!PrepareDownload(*this, url, 1)) return;
  m_Download.m_pDownload->m_strLocalFile = localFile;
  m_Download.m_pDownload->m_strAllowedFolder = plat::PrivateTempFolder();
  ShowDownloadStatus();
  StartDownloadJob(m_Download, &DownloadFileThreadProc);
}

void CancelDownload(DownloadState& download) {
  if (!download.m_bDownloading || !download.m_pDownload) return;
  DownloadRequest& r = *download.m_pDownload;
  r.m_bCancel = 1;
  download.m_DownloadJob.Cancel();
  // Once the worker has returned, nobody but the view knows of the file.
  download.m_DownloadJob.Wait();
  if (download.m_nDownloadKind == 1) {
    std::error_code ec;
    std::filesystem::remove(r.m_strLocalFile, ec);
  }
  download.m_bDownloading = 0;
}

std::shared_ptr<DownloadRequest> NewDownloadRequest() { return std::make_shared<DownloadRequest>(); }

void DeleteDownloadedFiles(DownloadState& download) {
  for (const auto& [url, file] : download.DownloadedFileMap) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
  download.DownloadedFileMap.clear();
}
