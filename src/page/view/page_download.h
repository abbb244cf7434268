#pragma once
// The page view's downloads: the status bar text of the running one. The
// request and its workers are shared with every owner of a download.

#include <string>

#include "page/download/download_request.h"

class CQuorinView;

// The status bar text for the view's download state.
std::string DownloadStatusText(const CQuorinView& view);
