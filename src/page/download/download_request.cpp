// The download workers: one GET each, the body to text or to a file.
#include "page/download/download_request.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <unistd.h>

#include "platform/files/file_identity.h"
#include "platform/net/http_get.h"
#include "platform/os/beneath.h"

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
  } catch (...) {
    success = false;
  }
  Finish(r, success);
  return 0;
}
