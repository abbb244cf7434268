#pragma once
// The site crawler's work on one page: scans the loaded text's tags and,
// when copying a site, writes the page into the copy. It fills a result
// record of its own; the driver merges it into the site.

#include <cstdint>
#include <string>
#include <vector>

struct SiteCrawlJob {
  std::string address;     // the page to load, as queued
  std::string startPage;
  bool saveMode = false;   // write the page into the local copy
  std::string saveFolder;
  bool styleSheet = false; // a style sheet, read for its references and copied as it is
};

// A link target that may be queued (a page link or a frame's page).
struct SiteQueueCandidate {
  std::string target;
  bool fromFrame = false;
};

// An embedded file a tag names.
struct SiteNotedFile {
  std::string target;
  std::string srcAsWritten;  // the address's path as the page writes it (references read)
  bool imgSrc = false;       // img src (translation pairs are made for these)
  bool missing = false;      // a local file that does not exist (or not a web address)
  bool styleSheet = false;   // read for its references in turn when it is on the crawled site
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

// One page's job and what came of it.
struct SiteCrawlRun {
  SiteCrawlJob job;
  SiteCrawlResult result;
};

// The text a page is scanned as: its bytes without the NUL bytes.
std::string SitePageText(const std::string& bytes);

// Scans the page `job.address` loaded as `bytes` (NUL bytes are dropped, the
// rest of the page still counts) and in save mode writes it into the copy.
// `result.ok` is false for a page without text.
void CrawlLoadedPage(const SiteCrawlJob& job, std::string bytes, SiteCrawlResult& result);

// Reads a local page file as the crawler does: false when it cannot be had
// (an address of any scheme is never opened as a file).
bool LoadSitePage(const std::string& address, std::string& text);

// Scans page text fetched from `address` into `result`: its tags, its
// <style> blocks and style attributes.
void ScanSitePage(const std::string& text, const std::string& address, SiteCrawlResult& result);

// Scans a style sheet fetched from `address` into `result`: its @import
// and url() references; its flags say it is a style sheet.
void ScanStyleSheet(const std::string& text, const std::string& address, SiteCrawlResult& result);

// Whether a link target lies on the site being crawled (scheme and server).
bool IsOnCrawledSite(const std::string& target, const std::string& startPage);

// Whether a link target may be crawled at all (scheme, server and extension).
bool IsCrawlablePage(const std::string& target, const std::string& startPage);
