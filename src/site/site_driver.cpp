#include "site/site_driver.h"

#include <chrono>
#include <thread>

#include "page/engine/ascii_text.h"
#include "page/engine/paths.h"
#include "page/view/page_download.h"
#include "platform/os/beneath.h"
#include "site/site_copy.h"
#include "site/site_links.h"
#include "site/site_rewrite.h"

void SiteSession::StartCrawl(void* owner, const std::string& firstPage) {
  m_bCrawlActive = 1;
  m_pOwnerView = owner;
  m_bWorkerDone = 1;
  m_bLastFetchOk = 1;
  m_bStop = 0;
  m_arrToVisit.push_back(firstPage);
}

void SiteSession::ClearSite() {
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
  StartCrawl(owner, firstPage);
}

void SiteSession::Abandon() {
  m_bStop = 1;
  if (m_pCrawlRun) m_pCrawlRun->stop.store(1);
  m_pCrawlRun.reset();
  if (m_pDownload) {
    m_pDownload->m_bCancel = 1;
    m_pDownload->m_bOwnerGone = 1;
  }
  m_pDownload.reset();
  m_bDownloading = 0;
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
  if (!PlaceInCopy(f.target, s.m_strStartPage, relative) || relative.compare(0, 6, "other/") != 0) return;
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

void StartCrawlRun(SiteSession& s, const std::string& address) {
  auto run = std::make_shared<SiteCrawlRun>();
  run->job.address = address;
  run->job.startPage = s.m_strStartPage;
  run->job.saveMode = s.m_bSaveMode != 0;
  run->job.saveFolder = s.m_strSaveFolder;
  s.m_strFetchingPage = address;
  s.m_bWorkerDone = 0;
  s.m_pCrawlRun = run;
  StartSiteCrawlThread(run);
}

// Save mode: the copy of one embedded file, a local copy at once or a
// download that a later tick hands back.
void CopyOneFile(SiteSession& s, const std::string& file) {
  std::string relative;
  if (!PlaceInCopy(file, s.m_strStartPage, relative)) return;
  if (IsRemoteAddress(file)) {
    const std::string dest = plat::JoinBeneath(s.m_strSaveFolder, relative);
    if (dest.empty()) {
      s.m_arrCopyFailures.push_back(file);
      return;
    }
    auto request = std::make_shared<DownloadRequest>();
    request->m_strUrl = file;
    request->m_strLocalFile = dest;
    request->m_strAllowedFolder = s.m_strSaveFolder;
    s.m_pDownload = request;
    s.m_bDownloading = 1;
    s.m_bWorkerDone = 0;
    StartDownloadThread(&DownloadFileThreadProc, request);
    return;
  }
  if (HasUrlScheme(file) || !CopyLocalFile(file, s.m_strSaveFolder, relative)) s.m_arrCopyFailures.push_back(file);
}

std::string CopyFailureMessage(const std::vector<std::string>& failures) {
  std::string text = std::to_string(failures.size()) + " file(s) could not be saved:";
  for (const std::string& f : failures) text += "\n" + f;
  return text;
}

void EndCrawl(SiteSession& s, SiteDriverHost& host, const SiteDriverOptions& options) {
  host.CloseProgress();
  s.m_bCrawlActive = 0;
  s.m_pOwnerView = nullptr;
  if (options.copiesFiles) {
    s.m_strSelectedPage = s.m_strStartPage;
    if (!s.m_strReselectPage.empty()) {
      if (s.HasPage(s.m_strReselectPage)) s.m_strSelectedPage = s.m_strReselectPage;
      s.m_strReselectPage.clear();
    }
    if (s.m_bSaveMode && !s.m_arrPtlServerPaths.empty() &&
        !WriteSaveTranslationList(s.m_strSaveFolder + "/savelocl.ptl", s.m_arrPtlLocalFolders, s.m_arrPtlServerPaths))
      s.m_arrCopyFailures.push_back(s.m_strSaveFolder + "/savelocl.ptl");
    s.m_bUpdatingViews = 1;
    host.UpdateAllViews();
    s.m_bUpdatingViews = 0;
  } else {
    host.UpdateAllViews();
  }
  if (s.m_bSaveMode && !s.m_arrCopyFailures.empty()) {
    const std::string text = CopyFailureMessage(s.m_arrCopyFailures);
    s.m_arrCopyFailures.clear();
    host.Message(text);
  }
}

void ShowStep(SiteSession& s, SiteDriverHost& host, bool saving, const std::string& current) {
  host.ShowProgress(saving, current, static_cast<int>(s.m_arrLinkLists.size()),
                    static_cast<int>(s.m_arrReferencedFiles.size()));
}

bool CrawlPart(SiteSession& s, SiteDriverHost& host, const SiteDriverOptions& options) {
  if (!s.m_bLastFetchOk) {
    if (s.m_arrLinkLists.empty()) {
      s.m_bCrawlActive = 0;
      s.m_pOwnerView = nullptr;
      host.CloseProgress();
      host.Message("Can't load that page");
      return false;
    }
    s.m_arrMissingFiles.push_back(s.m_strFetchingPage);
    s.m_bLastFetchOk = 1;
  }
  if (!s.m_arrToVisit.empty() && !s.m_bStop) {
    const std::string next = s.m_arrToVisit.back();
    s.m_arrToVisit.pop_back();
    ShowStep(s, host, s.m_bSaveMode && options.copiesFiles, next);
    StartCrawlRun(s, next);
    return true;
  }
  if (options.copiesFiles && !s.m_arrFilesToCopy.empty() && !s.m_bStop) {
    const std::string file = s.m_arrFilesToCopy.back();
    s.m_arrFilesToCopy.pop_back();
    ShowStep(s, host, true, file);
    CopyOneFile(s, file);
    return true;
  }
  EndCrawl(s, host, options);
  return true;
}

void RewritePart(SiteSession& s, SiteDriverHost& host) {
  if (!s.m_arrToVisit.empty() && !s.m_bStop) {
    ShowStep(s, host, false, s.m_arrToVisit.back());
    s.m_bWorkerDone = 0;
    RewritePageLinks(s);
    return;
  }
  host.CloseProgress();
  s.m_bRewritePass = 0;
  s.m_arrMoveFailures = FinishMoves(s);
  host.ForgetItems();
  s.Clear();
  s.m_arrToVisit.clear();
  s.m_bSaveMode = 0;
  s.StartCrawl(s.m_pOwnerView, s.m_strStartPage);
  if (!s.m_arrMoveFailures.empty()) {
    std::string text = "These files could not be moved:";
    for (const std::string& f : s.m_arrMoveFailures) text += "\n" + f;
    host.Message(text);
  }
}

}  // namespace

void MergeCrawlResult(SiteSession& s, const SiteCrawlRun& run) {
  const SiteCrawlResult& r = run.result;
  s.m_bLastFetchOk = r.ok ? 1 : 0;
  if (!r.ok) return;
  const std::string& key = run.job.address;
  const size_t index = s.RecordPage(key);
  s.m_arrLinkLists[index]->links = r.links;
  s.m_arrKindLists[index]->kinds = r.kinds;
  s.m_mapPageFlags[key] = r.flags;
  if (!r.title.empty()) s.m_mapTitles[key] = r.title;
  for (const SiteQueueCandidate& c : r.candidates) {
    if (s.HasPage(c.target) || FindStringInList(s.m_arrToVisit, c.target) >= 0) continue;
    if (!IsCrawlablePage(c.target, s.m_strStartPage)) continue;
    if (!c.fromFrame && s.m_bSaveSinglePage) continue;
    s.m_arrToVisit.push_back(c.target);
  }
  for (const SiteNotedFile& f : r.files) {
    if (FindStringInList(s.m_arrReferencedFiles, f.target) < 0) {
      s.m_arrReferencedFiles.push_back(f.target);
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
  bool changed = false;
  if (s.m_bDownloading && s.m_pDownload && s.m_pDownload->m_bDone.load(std::memory_order_acquire)) {
    if (!s.m_pDownload->m_bSuccess.load()) s.m_arrCopyFailures.push_back(s.m_pDownload->m_strUrl);
    s.m_pDownload.reset();
    s.m_bDownloading = 0;
    s.m_bWorkerDone = 1;
    changed = true;
  }
  if (s.m_pCrawlRun && s.m_pCrawlRun->done.load(std::memory_order_acquire)) {
    MergeCrawlResult(s, *s.m_pCrawlRun);
    s.m_pCrawlRun.reset();
    s.m_bWorkerDone = 1;
    changed = true;
  }
  if (s.m_bCrawlActive && s.m_bWorkerDone) changed = CrawlPart(s, host, options) || changed;
  if (s.m_bRewritePass && s.m_bWorkerDone) {
    RewritePart(s, host);
    changed = true;
  }
  return changed;
}

void RunCrawlToEnd(SiteSession& s, SiteDriverHost& host, const SiteDriverOptions& options) {
  while (s.IsBusy()) {
    if (!RunSiteDriverTick(s, host, options))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
