#pragma once
// The page view's downloads: the status bar text of the running one and its
// end when the view goes. The request and its workers are shared with every
// owner of a download.

#include <string>

#include "page/download/download_request.h"
#include "page/view/state/download_state.h"

// The status bar text for a view's download state.
std::string DownloadStatusText(const DownloadState& download);
// The view goes: a running download is told to stop, its worker waited
// for, and a file it was writing removed.
void CancelDownload(DownloadState& download);
// Deletes every local file fetched for the page and empties the map.
void DeleteDownloadedFiles(DownloadState& download);
