#pragma once
// What a site tree document holds while it is open: the recorded site and
// the state of the crawl, rewrite pass or local copy under way, shared by the
// views, their timers and the crawler's result records. Everything here is
// touched on the user-interface thread only; a crawler run works on its own
// record (site_crawl.h) and a copy download on its own request.

#include <memory>
#include <string>
#include <vector>

#include "site/site_crawl.h"
#include "site/site_tree.h"

struct DownloadRequest;

struct SiteSession : SiteTree {
  std::string m_strSelectedPage;
  std::string m_strReselectPage;  // page to select again after Update Site

  int m_bCrawlActive = 0;
  int m_bRewritePass = 0;
  int m_bWorkerDone = 0;   // the last step (crawler run, file copy or rewrite) has finished
  int m_bNewDocPending = 0;
  std::vector<std::string> m_arrToVisit;  // taken from its end
  int m_bLastFetchOk = 0;
  std::string m_strFetchingPage;
  int m_bStop = 0;

  // Pending moves of a rewrite pass; entry i of each describes one move.
  std::vector<std::string> m_arrMoveOldPaths;
  std::vector<std::string> m_arrMoveNewPaths;
  std::vector<std::string> m_arrMoveOldTitles;
  std::vector<std::string> m_arrMoveNewTitles;
  std::vector<int> m_arrMoveMayReplace;  // the user agreed to replace an existing file

  int m_bShowPageNames = 1;
  int m_bShowTitles = 1;
  int m_bShowLinkText = 0;
  int m_bUpdatingViews = 0;

  int m_bSaveMode = 0;
  int m_bSaveSinglePage = 0;
  std::string m_strSaveFolder;
  void* m_pOwnerView = nullptr;  // the view whose timer drives the current work
  std::vector<std::string> m_arrFilesToCopy;
  std::vector<std::string> m_arrPtlServerPaths;
  std::vector<std::string> m_arrPtlLocalFolders;
  std::vector<std::string> m_arrCopyFailures;  // files of the copy that could not be written
  std::vector<std::string> m_arrMoveFailures;  // moves of the last pass that could not be done

  // The crawler run under way (null when none) and the copy download.
  std::shared_ptr<SiteCrawlRun> m_pCrawlRun;
  std::shared_ptr<DownloadRequest> m_pDownload;
  int m_bDownloading = 0;

  // A crawl or rewrite pass is under way.
  bool IsBusy() const { return m_bCrawlActive || m_bRewritePass; }
  // Empties the recorded site, the queue and the pending moves.
  void ClearSite();
  // Begins a crawl of `firstPage` owned by `owner` (the queue keeps what it holds).
  void StartCrawl(void* owner, const std::string& firstPage);
  // Begins a crawl that copies the site (or, with `singlePage`, one page and
  // its frames and files) into `folder`.
  void StartLocalCopy(void* owner, const std::string& firstPage, const std::string& folder, bool singlePage);
  // The user pressed Stop: the run under way ends its transfer too.
  void RequestStop() {
    m_bStop = 1;
    if (m_pCrawlRun) m_pCrawlRun->stop.store(1);
  }
  // Stops whatever runs and lets go of the worker and download: they end on
  // their own and write only into their own records.
  void Abandon();
};
