#include "site/site_driver.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "page/engine/ascii_text.h"
#include "page/engine/paths.h"
#include "platform/os/beneath.h"
#include "site/site_copy.h"
#include "site/site_links.h"
#include "site/site_rewrite.h"

bool SiteListIndex::Has(const std::vector<std::string>& list, const std::string& entry) {
  if (size != list.size()) {
    counts.clear();
    for (const std::string& e : list) ++counts[e];
    size = list.size();
  }
  return counts.count(entry) != 0;
}

void SiteListIndex::Add(const std::string& entry) {
  ++counts[entry];
  ++size;
}

void SiteListIndex::Remove(const std::string& entry) {
  auto it = counts.find(entry);
  if (it != counts.end() && --it->second == 0) counts.erase(it);
  --size;
}

void SiteSession::StartCrawl(void* owner, const std::string& firstPage) {
  m_strProgressItem.clear();
  m_queueIndex.Forget();
  m_referencedIndex.Forget();
  m_pFetcher.reset();
  m_arrFilesInFlight.clear();
  m_arrTimedOutPages.clear();
  m_setStyleSheets.clear();
  m_bCrawlActive = 1;
  m_pOwnerView = owner;
  m_bWorkerDone = 1;
  m_bLastFetchOk = 1;
  m_bStop = 0;
  m_arrToVisit.push_back(firstPage);
}

void SiteSession::ClearSite() {
  m_queueIndex.Forget();
  m_referencedIndex.Forget();
  Clear();
  m_arrToVisit.clear();
  m_arrMoveOldPaths.clear();
  m_arrMoveNewPaths.clear();
  m_arrMoveOldTitles.clear();
  m_arrMoveNewTitles.clear();
  m_arrMoveMayReplace.clear();
}

void SiteSession::StartLocalCopy(void* owner, const std::string& firstPage, const std::string& folder,
                                 bool singlePage) {
  m_bSaveMode = 1;
  m_bSaveSinglePage = singlePage ? 1 : 0;
  m_strSaveFolder = folder;
  m_arrPtlServerPaths.clear();
  m_arrPtlLocalFolders.clear();
  m_arrFilesToCopy.clear();
  m_arrCopyFailures.clear();
  m_mapCopyPlaces.clear();
  StartCrawl(owner, firstPage);
}

void SiteSession::Abandon() {
  m_bStop = 1;
  m_pFetcher.reset();
  m_arrFilesInFlight.clear();
  m_bWorkerDone = 1;
  m_bCrawlActive = 0;
  m_bRewritePass = 0;
  m_pOwnerView = nullptr;
}

namespace {

bool EqualsFolderNoCase(std::string a, std::string b) {
  while (!a.empty() && a.back() == '/') a.pop_back();
  while (!b.empty() && b.back() == '/') b.pop_back();
  return EqualsNoCase(a, b);
}

// Save mode, an img src placed below "other": the page's folder of the
// image as written and the folder of its local copy form one pair.
void RecordTranslationPair(SiteSession& s, const SiteNotedFile& f) {
  std::string relative;
  if (PlaceInCopy(f.target, s.m_strStartPage, relative) != CopyPlace::kPlaced || relative.compare(0, 6, "other/") != 0)
    return;
  const std::string dest = plat::JoinBeneath(s.m_strSaveFolder, relative);
  if (dest.empty()) return;
  std::string linkFolder, linkFile, localFolder, localFile;
  SplitPagePath(f.srcAsWritten, linkFolder, linkFile);
  SplitPagePath(dest, localFolder, localFile);
  for (const std::string& known : s.m_arrPtlServerPaths)
    if (EqualsFolderNoCase(known, linkFolder)) return;
  s.m_arrPtlServerPaths.push_back(linkFolder);
  s.m_arrPtlLocalFolders.push_back(localFolder);
}

// How long one tick may work before the window gets its turn again, and
// how many web files of a copy are asked for at once.
constexpr auto kTickSlice = std::chrono::milliseconds(25);
constexpr size_t kFilesAtOnce = 8;

SiteFetcher& Fetcher(SiteSession& s) {
  if (!s.m_pFetcher) s.m_pFetcher = std::make_unique<SiteFetcher>(s.m_nPageTimeLimitMs);
  return *s.m_pFetcher;
}

void NoteTimeLimit(SiteSession& s, const std::string& address, const SiteLoad& load) {
  if (!load.reason.empty()) s.m_arrTimedOutPages.push_back(address + ": " + load.reason);
}

// Save mode: whether `address` may be written at its place in the copy.
// The first address to come there keeps it; another whose name means the
// same file (a folder's address and its index page, "a%2ehtm" and
// "a.htm") is refused, so that none replaces another, the start page,
// which comes first, least of all. A page that brings the very bytes the
// holder brought is in the copy already (`body`, for pages: what it
// loaded). An address with no place is left to the write, which refuses it.
enum class CopyClaim { kWrite, kHeldAlready, kRefused };
CopyClaim ClaimCopyPlace(SiteSession& s, const std::string& address, const std::string* body = nullptr) {
  std::string relative;
  if (PlaceInCopy(address, s.m_strStartPage, relative) != CopyPlace::kPlaced) return CopyClaim::kWrite;
  const std::string path = plat::JoinBeneath(s.m_strSaveFolder, relative);
  if (path.empty()) return CopyClaim::kWrite;
  const size_t hash = body ? std::hash<std::string>{}(*body) : 0;
  const auto [at, added] = s.m_mapCopyPlaces.try_emplace(path, SiteCopyPlace{address, hash, body != nullptr});
  if (added || at->second.address == address) return CopyClaim::kWrite;
  return body && at->second.hasBody && at->second.bodyHash == hash ? CopyClaim::kHeldAlready : CopyClaim::kRefused;
}

void ReleaseCopyPlace(SiteSession& s, const std::string& address) {
  std::string relative;
  if (PlaceInCopy(address, s.m_strStartPage, relative) != CopyPlace::kPlaced) return;
  auto at = s.m_mapCopyPlaces.find(plat::JoinBeneath(s.m_strSaveFolder, relative));
  if (at != s.m_mapCopyPlaces.end() && at->second.address == address) s.m_mapCopyPlaces.erase(at);
}

// The page that was taken from the queue has been loaded (or failed): its
// result goes into the site.
void FinishPage(SiteSession& s, SiteLoad& load) {
  SiteCrawlRun run;
  run.job.address = s.m_strFetchingPage;
  run.job.startPage = s.m_strStartPage;
  run.job.saveMode = s.m_bSaveMode != 0;
  run.job.saveFolder = s.m_strSaveFolder;
  run.job.styleSheet = s.m_setStyleSheets.count(run.job.address) != 0;
  if (load.ok && run.job.saveMode) {
    const CopyClaim claim = ClaimCopyPlace(s, run.job.address, &load.body);
    if (claim != CopyClaim::kWrite) run.job.saveMode = false;
    if (claim == CopyClaim::kRefused) s.m_arrCopyFailures.push_back(run.job.address);
  }
  if (load.ok) CrawlLoadedPage(run.job, std::move(load.body), run.result);
  // A page that could not be written leaves its place free for another
  // address of the same file.
  if (run.job.saveMode && run.result.saveFailed) ReleaseCopyPlace(s, run.job.address);
  NoteTimeLimit(s, run.job.address, load);
  MergeCrawlResult(s, run);
  s.m_bWorkerDone = 1;
}

// Takes `address` from the queue and loads it: a local page at once, a web
// page through the fetcher (a later step finishes it).
void StartPage(SiteSession& s, const std::string& address) {
  s.m_strFetchingPage = address;
  s.m_bWorkerDone = 0;
  if (!IsRemoteAddress(address)) {
    SiteLoad load;
    load.ok = LoadSitePage(address, load.body);
    FinishPage(s, load);
    return;
  }
  Fetcher(s).Want(address, SiteFetcher::Kind::kPage);
}

// A web file the copy will load and write (one of another server or
// scheme stays where it is; one with no place below the folder fails).
bool CopyLoadsWebFile(const SiteSession& s, const std::string& file) {
  std::string relative;
  return IsRemoteAddress(file) && PlaceInCopy(file, s.m_strStartPage, relative) == CopyPlace::kPlaced &&
         !plat::JoinBeneath(s.m_strSaveFolder, relative).empty();
}

// A style sheet on the crawled site is read for its references as a page
// is (and copied as one); one elsewhere is only a file.
bool IsReadStyleSheet(const SiteSession& s, const SiteNotedFile& f) {
  return f.styleSheet && IsOnCrawledSite(f.target, s.m_strStartPage);
}

// Queues a style sheet to be read, once: one already read, queued or
// found missing is not queued again.
void QueueStyleSheet(SiteSession& s, const std::string& sheet) {
  s.m_setStyleSheets.insert(sheet);
  if (s.HasPage(sheet) || s.m_queueIndex.Has(s.m_arrToVisit, sheet) || FindStringInList(s.m_arrMissingFiles, sheet) >= 0)
    return;
  s.m_arrToVisit.push_back(sheet);
  s.m_queueIndex.Add(sheet);
}

// A page loaded ahead of its turn names the pages and files the crawl will
// want after it: each is expected, so the connections stay busy while the
// pages are still merged one at a time in the queue's order. Every page
// queued is taken in its turn, and every link of a page not recorded when
// that page is merged is queued, so what is expected is loaded anyway
// (unless the user stops).
void LookAhead(SiteSession& s, const SiteDriverOptions& options) {
  SiteFetcher& f = Fetcher(s);
  const bool copying = s.m_bSaveMode && options.copiesFiles;
  for (const std::string& address : f.TakeLoadedPages()) {
    const SiteLoad* load = f.Peek(address);
    if (!load) continue;
    SiteCrawlResult r;
    if (s.m_setStyleSheets.count(address)) ScanStyleSheet(SitePageText(load->body), address, r);
    else ScanSitePage(SitePageText(load->body), address, r);
    for (const SiteQueueCandidate& c : r.candidates) {
      if (!IsRemoteAddress(c.target) || s.HasPage(c.target)) continue;
      if ((!c.fromFrame && s.m_bSaveSinglePage) || !IsCrawlablePage(c.target, s.m_strStartPage)) continue;
      f.Expect(c.target, SiteFetcher::Kind::kPage);
    }
    for (const SiteNotedFile& file : r.files) {
      if (IsReadStyleSheet(s, file)) {
        s.m_setStyleSheets.insert(file.target);
        if (IsRemoteAddress(file.target) && !s.HasPage(file.target)) f.Expect(file.target, SiteFetcher::Kind::kPage);
      } else if (copying && !s.m_referencedIndex.Has(s.m_arrReferencedFiles, file.target) &&
                 CopyLoadsWebFile(s, file.target)) {
        f.Expect(file.target, SiteFetcher::Kind::kFile);
      }
    }
  }
}

// Save mode: the copy of one embedded file, a local copy at once or a web
// file that a later step writes once it has come.
void CopyOneFile(SiteSession& s, const std::string& file) {
  std::string relative;
  const CopyPlace place = PlaceInCopy(file, s.m_strStartPage, relative);
  if (place == CopyPlace::kStays) return;
  if (place == CopyPlace::kRefused || ClaimCopyPlace(s, file) != CopyClaim::kWrite) {
    s.m_arrCopyFailures.push_back(file);
    return;
  }
  if (IsRemoteAddress(file)) {
    if (!CopyLoadsWebFile(s, file)) {
      s.m_arrCopyFailures.push_back(file);
      return;
    }
    Fetcher(s).Want(file, SiteFetcher::Kind::kFile);
    s.m_arrFilesInFlight.push_back(file);
    return;
  }
  if (HasUrlScheme(file) || !CopyLocalFile(file, s.m_strSaveFolder, relative)) s.m_arrCopyFailures.push_back(file);
}

// Writes the web files of the copy that have come; true when any had.
bool FinishFiles(SiteSession& s) {
  bool any = false;
  for (size_t i = 0; i < s.m_arrFilesInFlight.size();) {
    const std::string file = s.m_arrFilesInFlight[i];
    SiteLoad load;
    if (!Fetcher(s).Take(file, load)) {
      ++i;
      continue;
    }
    s.m_arrFilesInFlight.erase(s.m_arrFilesInFlight.begin() + static_cast<long>(i));
    any = true;
    std::string relative;
    NoteTimeLimit(s, file, load);
    // A file the server does not give (an error answer) is a broken link.
    if (!load.ok && FindStringInList(s.m_arrMissingFiles, file) < 0) s.m_arrMissingFiles.push_back(file);
    if (!load.ok || PlaceInCopy(file, s.m_strStartPage, relative) != CopyPlace::kPlaced ||
        !plat::WriteFileBeneath(s.m_strSaveFolder, relative, load.body))
      s.m_arrCopyFailures.push_back(file);
  }
  return any;
}

std::string ListMessage(std::string text, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) text += "\n" + line;
  return text;
}

void EndCrawl(SiteSession& s, SiteDriverHost& host, const SiteDriverOptions& options) {
  host.CloseProgress();
  s.m_pFetcher.reset();
  s.m_arrFilesInFlight.clear();
  s.m_bCrawlActive = 0;
  s.m_pOwnerView = nullptr;
  if (options.copiesFiles) {
    s.m_strSelectedPage = s.m_strStartPage;
    if (!s.m_strReselectPage.empty()) {
      if (s.HasPage(s.m_strReselectPage)) s.m_strSelectedPage = s.m_strReselectPage;
      s.m_strReselectPage.clear();
    }
    if (s.m_bSaveMode) {
      // Every page of the copy names the list, so the list is written even
      // when no path needs translating. With nothing to add, a list already
      // there (from an earlier copy into the same folder) is kept as it is.
      const std::string list = s.m_strSaveFolder + "/savelocl.ptl";
      struct stat st;
      const bool keep = s.m_arrPtlServerPaths.empty() && ::lstat(list.c_str(), &st) == 0;
      if (!keep && !WriteSaveTranslationList(list, s.m_arrPtlLocalFolders, s.m_arrPtlServerPaths))
        s.m_arrCopyFailures.push_back(list);
    }
    s.m_bUpdatingViews = 1;
    host.UpdateAllViews();
    s.m_bUpdatingViews = 0;
  } else {
    host.UpdateAllViews();
  }
  if (!s.m_arrTimedOutPages.empty()) {
    const std::string text = ListMessage("These pages or files took too long and are listed as missing:",
                                         s.m_arrTimedOutPages);
    s.m_arrTimedOutPages.clear();
    host.Message(text);
  }
  if (s.m_bSaveMode && !s.m_arrCopyFailures.empty()) {
    const std::string text =
        ListMessage(std::to_string(s.m_arrCopyFailures.size()) + " file(s) could not be saved:", s.m_arrCopyFailures);
    s.m_arrCopyFailures.clear();
    host.Message(text);
  }
}

// The progress dialog shows the last step begun, once per tick.
void ShowStep(SiteSession& s, bool saving, const std::string& current) {
  s.m_bProgressSaving = saving ? 1 : 0;
  s.m_strProgressItem = current;
}

enum class Step {
  kDone,     // did something; more may follow in this tick
  kWaiting,  // a page or file is on its way
  kEnded,    // the crawl or pass ended or a message was shown: the tick ends
  kIdle,     // nothing to do
};

std::string PopQueue(SiteSession& s) {
  std::string next = std::move(s.m_arrToVisit.back());
  s.m_arrToVisit.pop_back();
  if (s.m_queueIndex.size == s.m_arrToVisit.size() + 1) s.m_queueIndex.Remove(next);
  return next;
}

Step CrawlStep(SiteSession& s, SiteDriverHost& host, const SiteDriverOptions& options) {
  if (!s.m_bWorkerDone) {
    SiteLoad load;
    if (s.m_bStop) {
      // Stop ends the page being loaded as failed, and the loads made ahead.
      Fetcher(s).CancelAll();
    } else if (!Fetcher(s).Take(s.m_strFetchingPage, load)) {
      return Step::kWaiting;
    }
    FinishPage(s, load);
    return Step::kDone;
  }
  if (!s.m_bLastFetchOk) {
    if (s.m_arrLinkLists.empty()) {
      s.m_bCrawlActive = 0;
      s.m_pOwnerView = nullptr;
      s.m_pFetcher.reset();
      host.CloseProgress();
      host.Message("Can't load that page");
      return Step::kEnded;
    }
    s.m_arrMissingFiles.push_back(s.m_strFetchingPage);
    s.m_bLastFetchOk = 1;
  }
  if (!s.m_arrToVisit.empty() && !s.m_bStop) {
    const std::string next = PopQueue(s);
    ShowStep(s, s.m_bSaveMode && options.copiesFiles, next);
    StartPage(s, next);
    return Step::kDone;
  }
  if (!options.copiesFiles) {
    EndCrawl(s, host, options);
    return Step::kEnded;
  }
  if (s.m_bStop && !s.m_arrFilesInFlight.empty()) {
    Fetcher(s).CancelAll();
    s.m_arrFilesInFlight.clear();
  }
  if (FinishFiles(s)) return Step::kDone;
  if (!s.m_arrFilesToCopy.empty() && !s.m_bStop && s.m_arrFilesInFlight.size() < kFilesAtOnce) {
    const std::string file = s.m_arrFilesToCopy.back();
    s.m_arrFilesToCopy.pop_back();
    ShowStep(s, true, file);
    CopyOneFile(s, file);
    return Step::kDone;
  }
  if (!s.m_arrFilesInFlight.empty()) return Step::kWaiting;
  EndCrawl(s, host, options);
  return Step::kEnded;
}

// The pass is over (done, or refused before it changed anything): the
// site is crawled again as it now is.
Step EndRewritePass(SiteSession& s, SiteDriverHost& host, const std::string& message) {
  host.CloseProgress();
  s.m_bRewritePass = 0;
  host.ForgetItems();
  s.Clear();
  s.m_arrToVisit.clear();
  s.m_bSaveMode = 0;
  s.StartCrawl(s.m_pOwnerView, s.m_strStartPage);
  if (message.empty()) return Step::kDone;
  host.Message(message);
  return Step::kEnded;
}

Step RewriteStep(SiteSession& s, SiteDriverHost& host) {
  // The files move first: a move that cannot be done stops the pass before
  // any page names a file that is not there.
  if (!s.m_bFilesMoved) {
    s.m_bFilesMoved = 1;
    std::vector<SiteMovedFile> moved;
    const std::string problem = MoveFiles(s, &moved);
    for (const SiteMovedFile& file : moved) host.FollowMovedFile(file);
    if (!problem.empty()) {
      s.m_arrToVisit.clear();
      return EndRewritePass(s, host, problem);
    }
    return Step::kDone;
  }
  if (!s.m_arrToVisit.empty() && !s.m_bStop) {
    ShowStep(s, false, s.m_arrToVisit.back());
    s.m_bWorkerDone = 0;
    RewritePageLinks(s);
    return Step::kDone;
  }
  host.CloseProgress();
  s.m_bRewritePass = 0;
  host.RewriteOpenPages(s);
  // The message names this pass's failures only: none is kept for the next.
  const std::vector<std::string> failures = FinishMoves(s);
  return EndRewritePass(s, host, failures.empty() ? std::string()
                                                  : ListMessage("The files were moved, but these pages could not be "
                                                                "rewritten and still name the old places:",
                                                                failures));
}

}  // namespace

void MergeCrawlResult(SiteSession& s, SiteCrawlRun& run) {
  SiteCrawlResult& r = run.result;
  s.m_bLastFetchOk = r.ok ? 1 : 0;
  if (!r.ok) return;
  const std::string& key = run.job.address;
  const size_t index = s.RecordPage(key);
  s.m_arrLinkLists[index]->links = std::move(r.links);
  s.m_arrKindLists[index]->kinds = std::move(r.kinds);
  s.m_mapPageFlags[key] = r.flags;
  if (!r.title.empty()) s.m_mapTitles[key] = r.title;
  for (const SiteQueueCandidate& c : r.candidates) {
    if (s.HasPage(c.target) || s.m_queueIndex.Has(s.m_arrToVisit, c.target)) continue;
    if (!IsCrawlablePage(c.target, s.m_strStartPage)) continue;
    if (!c.fromFrame && s.m_bSaveSinglePage) continue;
    s.m_arrToVisit.push_back(c.target);
    s.m_queueIndex.Add(c.target);
  }
  for (const SiteNotedFile& f : r.files) {
    if (IsReadStyleSheet(s, f)) {
      QueueStyleSheet(s, f.target);
      continue;
    }
    if (!s.m_referencedIndex.Has(s.m_arrReferencedFiles, f.target)) {
      s.m_arrReferencedFiles.push_back(f.target);
      s.m_referencedIndex.Add(f.target);
      if (s.m_bSaveMode) {
        s.m_arrFilesToCopy.push_back(f.target);
        if (f.imgSrc) RecordTranslationPair(s, f);
      }
    }
    if (f.missing && FindStringInList(s.m_arrMissingFiles, f.target) < 0) s.m_arrMissingFiles.push_back(f.target);
  }
  if (s.m_bSaveMode && r.saveFailed) s.m_arrCopyFailures.push_back(key);
}

bool RunSiteDriverTick(SiteSession& s, SiteDriverHost& host, const SiteDriverOptions& options) {
  // As many steps as fit in one short slice; while a page or file is on its
  // way the slice waits for the network, so a tick never holds the window
  // for longer than the slice.
  const auto deadline = std::chrono::steady_clock::now() + kTickSlice;
  bool changed = false;
  for (;;) {
    Step step = Step::kIdle;
    if (s.m_bCrawlActive) step = CrawlStep(s, host, options);
    else if (s.m_bRewritePass && s.m_bWorkerDone) step = RewriteStep(s, host);
    if (step == Step::kDone || step == Step::kEnded) changed = true;
    if (step == Step::kEnded || step == Step::kIdle) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // The transfers move on between steps too, so answers are taken in
    // and new loads begin while earlier answers are merged; the pages the
    // look-ahead names begin at once, before the next page is merged (a
    // server given one load at a time would otherwise wait for it).
    if (s.m_pFetcher) {
      s.m_pFetcher->Run(step == Step::kWaiting ? static_cast<int>(left.count()) : 0);
      LookAhead(s, options);
      s.m_pFetcher->Run(0);
    }
  }
  if (s.IsBusy() && !s.m_strProgressItem.empty())
    host.ShowProgress(s.m_bProgressSaving != 0, s.m_strProgressItem, static_cast<int>(s.m_arrLinkLists.size()),
                      static_cast<int>(s.m_arrReferencedFiles.size()));
  return changed;
}

void RunCrawlToEnd(SiteSession& s, SiteDriverHost& host, const SiteDriverOptions& options) {
  while (s.IsBusy()) {
    if (!RunSiteDriverTick(s, host, options))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
