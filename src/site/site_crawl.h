#pragma once
// One run of the site crawler: loads one page (a local file, or a GET of an
// http(s) address), scans its tags and, when copying a site, writes the page
// into the copy. The run works on a job fixed before it starts and fills a
// result record of its own; it never touches the document. The driver merges
// the result on the user-interface thread after it has read the run's done
// flag (acquire), which the run sets last (release).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SiteCrawlJob {
  std::string address;     // the page to load, as queued
  std::string startPage;
  bool saveMode = false;   // write the page into the local copy
  std::string saveFolder;
};

// A link target that may be queued (a href or frame src).
struct SiteQueueCandidate {
  std::string target;
  bool fromFrame = false;
};

// An embedded file a tag names.
struct SiteNotedFile {
  std::string target;
  std::string srcAsWritten;  // img src only: the text of the attribute
  bool imgSrc = false;       // img src (translation pairs are made for these)
  bool missing = false;      // a local file that does not exist (or not a web address)
};

struct SiteCrawlResult {
  bool ok = false;
  std::vector<std::string> links;
  std::vector<uint16_t> kinds;
  uint32_t flags = 0;
  std::string title;
  std::vector<SiteQueueCandidate> candidates;
  std::vector<SiteNotedFile> files;
  bool saveFailed = false;  // save mode: the page could not be written
  std::string savedAs;      // save mode: the file written
};

struct SiteCrawlRun {
  SiteCrawlJob job;
  SiteCrawlResult result;
  std::atomic<int> stop{0};  // the user pressed Stop or closed the document
  std::atomic<int> done{0};
};

// The run itself (blocking); sets `done` last.
void SiteCrawlThreadProc(std::shared_ptr<SiteCrawlRun> run);
// Starts the run on a thread of its own that holds the record until it ends.
void StartSiteCrawlThread(std::shared_ptr<SiteCrawlRun> run);

// Reads a page as the crawler does (no Stop): false when it cannot be had.
bool LoadSitePage(const std::string& address, std::string& text, const std::atomic<int>* stop = nullptr);

// Scans page text fetched from `address` into `result`.
void ScanSitePage(const std::string& text, const std::string& address, SiteCrawlResult& result);

// Whether a link target may be crawled at all (scheme, server and extension).
bool IsCrawlablePage(const std::string& target, const std::string& startPage);
