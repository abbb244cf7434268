// The download workers and the page view's side of starting, watching and
// abandoning a download.
#include "page/view/page_download.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include <unistd.h>

#include "page/engine/paths.h"
#include "page/view/quorin_view.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"
#include "platform/framework/win_app.h"
#include "platform/net/http_get.h"
#include "platform/os/beneath.h"
#include "platform/os/temp_file.h"
#include "platform/ui/message_box.h"

namespace {

// Pieces of 128 bytes keep the counters (and the status bar) moving in small steps.
constexpr size_t kPiece = 128;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Runs the GET, handing the body to `store` piece by piece. True when the
// whole body arrived and no cancel was seen.
template <typename Store>
bool Fetch(DownloadRequest& r, bool acceptAnyType, Store store) {
  plat::HttpGetOptions options;
  options.acceptAnyType = acceptAnyType;
  options.maxBodyBytes = r.m_nMaxBytes;
  bool firstPiece = true;
  plat::HttpGetCallbacks callbacks;
  callbacks.cancelled = [&r] { return r.m_bCancel.load() != 0; };
  callbacks.onLength = [&r](int64_t length) {
    r.m_nTotalLength = static_cast<int>(std::clamp<int64_t>(length, 0, INT32_MAX));
  };
  callbacks.onData = [&](const char* data, size_t size) {
    for (size_t at = 0; at < size; at += kPiece) {
      if (!firstPiece && r.m_bCancel.load()) return false;
      firstPiece = false;
      const size_t n = std::min(kPiece, size - at);
      if (!store(data + at, n)) return false;
      r.m_nBytesReceived += static_cast<int>(n);
    }
    return true;
  };
  const plat::HttpOutcome outcome = plat::HttpGet(r.m_strUrl, options, callbacks);
  return outcome == plat::HttpOutcome::kComplete && !r.m_bCancel.load();
}

void Finish(DownloadRequest& r, bool success) {
  if (success) r.m_bSuccess.store(1, std::memory_order_relaxed);
  r.m_bDone.store(1, std::memory_order_release);  // last: the owner may take everything now
}

}  // namespace

int DownloadTextThreadProc(std::shared_ptr<DownloadRequest> request) {
  DownloadRequest& r = *request;
  bool success = false;
  try {
    if (!r.m_bCancel.load())
      success = Fetch(r, false, [&r](const char* data, size_t n) {
        r.m_strReceivedText.append(data, std::find(data, data + n, '\0'));
        return true;
      });
  } catch (...) {
    success = false;
  }
  Finish(r, success);
  return 0;
}

int DownloadFileThreadProc(std::shared_ptr<DownloadRequest> request) {
  DownloadRequest& r = *request;
  bool success = false;
  try {
    // Downloads write only into the folder the owner named; a file that
    // cannot be made there is a failed download, not an empty success.
    if (!r.m_bCancel.load() && plat::IsPathInside(r.m_strLocalFile, r.m_strAllowedFolder)) {
      // The file is made beneath the folder, its folders one at a time and
      // no link followed, so no name can lead outside it.
      std::string folder = r.m_strAllowedFolder;
      while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      const bool named = r.m_strLocalFile.compare(0, folder.size() + 1, folder + "/") == 0;
      const int fd = named ? plat::OpenFileBeneath(folder, r.m_strLocalFile.substr(folder.size() + 1)) : -1;
      std::unique_ptr<std::FILE, FileCloser> file(fd >= 0 ? ::fdopen(fd, "wb") : nullptr);
      if (fd >= 0 && !file) ::close(fd);
      if (file) {
        success = Fetch(r, true, [&file](const char* data, size_t n) {
          return std::fwrite(data, 1, n, file.get()) == n;
        });
        if (std::fclose(file.release()) != 0) success = false;
      }
    }
    if (r.m_bOwnerGone.exchange(2) == 1) {
      std::error_code ec;
      std::filesystem::remove(r.m_strLocalFile, ec);
      success = false;
    }
  } catch (...) {
    success = false;
  }
  Finish(r, success);
  return 0;
}

void StartDownloadThread(int (*proc)(std::shared_ptr<DownloadRequest>), std::shared_ptr<DownloadRequest> request) {
  try {
    std::thread(proc, request).detach();
  } catch (const std::system_error&) {
    request->m_bDone.store(1, std::memory_order_release);  // no thread: a failed download
  }
}

std::string DownloadStatusText(const CQuorinView& view) {
  if (!view.m_bDownloading) return "Done";
  const DownloadRequest& r = *view.m_pDownload;
  if (r.m_bCancel.load()) {
    if (!view.m_strQueuedUrl.empty()) return "Contacting Server for " + StripUrlUserInfo(view.m_strQueuedUrl);
    return "Canceling Current Download";
  }
  const int received = r.m_nBytesReceived.load(), total = r.m_nTotalLength.load();
  // The URL belongs to the worker while it runs, but it is written only
  // before the worker starts: reading it here races with nothing.
  const std::string url = StripUrlUserInfo(r.m_strUrl);
  if (view.m_nDownloadKind == 0 && received == 0) return "Contacting Server for " + url;
  if (total == 0) return "Downloading " + url;
  auto kb = [](int n) { return std::to_string((static_cast<int64_t>(n) + 512) / 1024); };
  return "Downloading " + url + ", " + kb(received) + "K of " + kb(total) + "K";
}

void CQuorinView::ShowDownloadStatus() {
  auto* child = dynamic_cast<plat::ChildFrame*>(GetParentFrame());
  plat::MainFrame* main = child ? child->GetMDIFrame() : nullptr;
  if (main) main->SetMessageText(DownloadStatusText(*this));
}

namespace {

// Steps 1 to 4 of both starters; false when a download already runs.
bool PrepareDownload(CQuorinView& view, const std::string& url, int kind) {
  if (view.m_bDownloading) {
    plat::WinApp* app = plat::GetApp();
    plat::MessageBox("Previous download not finished", app ? app->GetAppName() : std::string("Parvelle"),
                     plat::MB_OK);
    return false;
  }
  view.m_bDownloading = 1;
  // The worker of the last download has set its done flag: nobody else holds it.
  DownloadRequest& r = *view.m_pDownload;
  r.m_bDone = 0, r.m_bSuccess = 0;
  r.m_strReceivedText.clear();
  r.m_strUrl = url;
  view.m_nDownloadKind = kind;
  view.m_bFrameSourceDownload = 0;
  r.m_bCancel = 0, r.m_bOwnerGone = 0;
  r.m_nTotalLength = 0, r.m_nBytesReceived = 0;
  return true;
}

bool HasHttpScheme(const std::string& url) { return plat::IsHttpUrl(url); }

}  // namespace

void CQuorinView::StartPageDownload(const std::string& url) {
  const std::string full = HasHttpScheme(url) ? url : "http://" + url;
  if (!PrepareDownload(*this, full, 0)) return;
  m_pDownload->m_strLocalFile.clear();
  ShowDownloadStatus();
  StartDownloadThread(&DownloadTextThreadProc, m_pDownload);
}

void CQuorinView::StartFileDownload(const std::string& url, const std::string& localFile) {
  if (!PrepareDownload(*this, url, 1)) return;
  m_pDownload->m_strLocalFile = localFile;
  m_pDownload->m_strAllowedFolder = plat::PrivateTempFolder();
  ShowDownloadStatus();
  StartDownloadThread(&DownloadFileThreadProc, m_pDownload);
}

void CQuorinView::CancelDownloadOnClose() {
  if (!m_bDownloading || !m_pDownload) return;
  DownloadRequest& r = *m_pDownload;
  r.m_bCancel = 1;
  // The worker is past its last look at the file (or never ran): nobody
  // else will remove it. Only reads of the path race with the worker.
  const bool workerPastFile = r.m_bOwnerGone.exchange(1) == 2 || r.m_bDone.load(std::memory_order_acquire);
  if (m_nDownloadKind == 1 && workerPastFile) {
    std::error_code ec;
    std::filesystem::remove(r.m_strLocalFile, ec);
  }
  // The worker keeps its own reference and frees the request when it ends.
  m_pDownload.reset();
  m_bDownloading = 0;
}

std::shared_ptr<DownloadRequest> NewDownloadRequest() { return std::make_shared<DownloadRequest>(); }
