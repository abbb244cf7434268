#pragma once
// Background downloads: the request shared with the worker and the job that
// runs it, whether a download runs, its kind (0 page text, 1 file), whether
// the file is a frame source, whether the page's address joins the address
// list, the address as written in the page (key of the caches), the local
// file, an address asked for while a download ran, and the local files
// fetched for the page.

#include <map>
#include <memory>
#include <string>

#include "platform/ui/background_job.h"

struct DownloadRequest;

// A new, idle download request (page_download.cpp).
std::shared_ptr<DownloadRequest> NewDownloadRequest();

struct DownloadState {
  std::shared_ptr<DownloadRequest> m_pDownload = NewDownloadRequest();
  plat::BackgroundJob m_DownloadJob;
  int m_bDownloading = 0, m_nDownloadKind = 0, m_bFrameSourceDownload = 0, m_bAddUrlToList = 0;
  std::string m_strDownloadKey, m_strDownloadFile, m_strQueuedUrl;
  std::map<std::string, std::string> DownloadedFileMap;  // address to local file
};
