#pragma once
// The step that the owner view's 100 ms timer runs: hands a finished crawler
// run's result into the site, then starts the next step (a crawler run for
// the next queued page, the copy of one embedded file, or the rewrite of one
// page) or ends the crawl or pass.

#include <string>

#include "site/site_rewrite.h"
#include "site/site_session.h"

// What the driver asks of the view that runs it.
class SiteDriverHost {
 public:
  virtual ~SiteDriverHost() = default;
  // Shows or updates the progress dialog ("Saving Files Locally" when
  // `saving`, else "Building Site Tree").
  virtual void ShowProgress(bool saving, const std::string& current, int pages, int images) = 0;
  virtual void CloseProgress() = 0;
  virtual void Message(const std::string& text) = 0;
  virtual void UpdateAllViews() = 0;
  // The tree view forgets its item maps before the tree is cleared.
  virtual void ForgetItems() {}
  // A file of a rewrite pass moved (before any page is rewritten): a
  // document open on it follows it to its new name.
  virtual void FollowMovedFile(const SiteMovedFile&) {}
  // The pass has rewritten the site's pages on disk: pages open in the
  // program get the same rewrite.
  virtual void RewriteOpenPages(const SiteSession&) {}
};

struct SiteDriverOptions {
  bool copiesFiles = true;    // the tree view copies embedded files and keeps the selection
};

// One tick. Returns true when it changed anything.
bool RunSiteDriverTick(SiteSession& s, SiteDriverHost& host, const SiteDriverOptions& options = {});

// Hands a finished run's result into the site (the recording of the page);
// the page's link and kind lists are moved out of `run`.
void MergeCrawlResult(SiteSession& s, SiteCrawlRun& run);

// Runs a whole crawl without a timer (Update Site in tests and benchmarks):
// ticks until the crawl ends, waiting for each run.
void RunCrawlToEnd(SiteSession& s, SiteDriverHost& host, const SiteDriverOptions& options = {});
