#pragma once
// What a site tree document holds while it is open: the recorded site and
// the state of the crawl, rewrite pass or local copy under way, shared by the
// views and their timers. Everything here is touched on the user-interface
// thread only; pages and files are loaded by the fetcher, which the driver
// moves on from its timer tick.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/files/file_identity.h"
#include "site/site_crawl.h"
#include "site/site_fetch.h"
#include "site/site_tree.h"

// How long one page or file of a crawl or copy may take, unless the
// settings say otherwise.
constexpr long kDefaultPageTimeLimitMs = 60000;

// A hash of a list's entries kept beside the list, so that a page's many
// links are looked up at once; `size` tells whether it still matches (the
// owner of the list forgets it whenever it changes the list itself).
struct SiteListIndex {
  std::unordered_map<std::string, int> counts;
  size_t size = static_cast<size_t>(-1);
  void Forget() { size = static_cast<size_t>(-1); }
  bool Has(const std::vector<std::string>& list, const std::string& entry);
  void Add(const std::string& entry);
  void Remove(const std::string& entry);
};

// A file of a local copy: the address written there and, for a page, a
// hash of the bytes it brought.
struct SiteCopyPlace {
  std::string address;
  size_t bodyHash = 0;
  bool hasBody = false;
};

struct SiteSession : SiteTree {
  std::string m_strSelectedPage;
  std::string m_strReselectPage;  // page to select again after Update Site

  int m_bCrawlActive = 0;
  int m_bRewritePass = 0;
  int m_bWorkerDone = 0;   // the last step (page load, file copy or rewrite) has finished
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
  int m_bFilesMoved = 0;  // the pass has moved its files (it does so before rewriting any page)
  // The pages the pass wrote, each as its file stood just before and just
  // after the write: an open page takes as read only what the pass wrote.
  std::unordered_map<std::string, plat::FileWrite> m_mapRewrittenFiles;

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
  std::unordered_map<std::string, SiteCopyPlace> m_mapCopyPlaces;  // file of the copy -> what was written there
  std::vector<std::string> m_arrMoveFailures;  // pages the last pass could not rewrite

  std::vector<std::string> m_arrTimedOutPages;  // "address: reason" of pages and files that took too long

  // The loads of the crawl or copy under way (null when none runs), the
  // web files of a copy being loaded, and the limit each load has.
  std::unique_ptr<SiteFetcher> m_pFetcher;
  std::vector<std::string> m_arrFilesInFlight;
  long m_nPageTimeLimitMs = kDefaultPageTimeLimitMs;
  std::string m_strProgressItem;    // the last step begun, as the progress dialog shows it
  int m_bProgressSaving = 0;        // shown as "Saving Files Locally"
  SiteListIndex m_queueIndex;       // of m_arrToVisit
  SiteListIndex m_referencedIndex;  // of m_arrReferencedFiles
  std::unordered_set<std::string> m_setStyleSheets;  // addresses of this crawl read as style sheets

  // A crawl or rewrite pass is under way.
  bool IsBusy() const { return m_bCrawlActive || m_bRewritePass; }
  // Empties the recorded site, the queue and the pending moves.
  void ClearSite();
  // Begins a crawl of `firstPage` owned by `owner` (the queue keeps what it holds).
  void StartCrawl(void* owner, const std::string& firstPage);
  // Begins a crawl that copies the site (or, with `singlePage`, one page and
  // its frames and files) into `folder`.
  void StartLocalCopy(void* owner, const std::string& firstPage, const std::string& folder, bool singlePage);
  // The user pressed Stop: the next tick ends the page being loaded as
  // failed and every load made ahead of its turn.
  void RequestStop() { m_bStop = 1; }
  // A page is being loaded over the network.
  bool IsLoadingPage() const { return m_bCrawlActive && !m_bWorkerDone && m_pFetcher; }
  // Stops whatever runs and ends every transfer.
  void Abandon();
};
