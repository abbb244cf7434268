#pragma once
// Background downloads: one HTTP GET per request, the body kept as text
// (pages) or written to a local file (pictures, frame sources). The owner
// runs a worker as a background job and shares the request with it through
// std::shared_ptr; no lock is held. While the worker runs, the owner writes
// only the cancel flag and reads only the flags and counters; the worker
// sets the done flag last (release) and the owner reads it first (acquire).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// Largest body a download accepts; a longer one fails.
constexpr int64_t kDownloadSizeCap = int64_t{64} << 20;

struct DownloadRequest {
  std::string m_strUrl;
  std::atomic<int> m_nTotalLength{0};    // announced length (0 until known, or unknown)
  std::atomic<int> m_nBytesReceived{0};
  std::string m_strReceivedText;         // text downloads: the body so far
  std::atomic<int> m_bCancel{0};
  std::atomic<int> m_bSuccess{0};
  std::atomic<int> m_bDone{0};
  std::string m_strLocalFile;            // file downloads: where the body goes
  // Set by the owner before the worker starts; the worker only reads them.
  std::string m_strAllowedFolder;        // file downloads write only below this folder
  int64_t m_nMaxBytes = kDownloadSizeCap;
};

// The workers; both return 0. The text worker keeps each 128-byte piece up
// to its first NUL byte; the file worker writes every byte.
int DownloadTextThreadProc(std::shared_ptr<DownloadRequest> request);
int DownloadFileThreadProc(std::shared_ptr<DownloadRequest> request);
