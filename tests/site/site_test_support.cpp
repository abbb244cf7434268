/*
 * Builds site folders on disk and runs crawls and local copies to their end in one call, so a test
 * can check the session and the host's messages as soon as the helper returns.
 */
#include "site_test_support.h"

#include <filesystem>

namespace sitetest {

SiteFolder::SiteFolder(std::initializer_list<std::pair<std::string, std::string>> files) {
  for (const auto& [name, bytes] : files) {
    // The folders must exist before the write, so that a name such as css/main.css can be given
    // alone.
    std::filesystem::create_directories((dir / name).parent_path());
    pvtest::WriteFile(dir / name, bytes);
  }
}

std::vector<std::string> RecordedPages(const SiteSession& s) {
  std::vector<std::string> keys;
  for (const auto& [key, index] : s.m_mapPageLinks) keys.push_back(key);
  return keys;
}

void Crawl(SiteSession& s, RecordingHost& host, const std::string& start) {
  s.m_strStartPage = start;
  s.StartCrawl(&host, start);
  RunCrawlToEnd(s, host);
}

void CopySite(SiteSession& s, RecordingHost& host, const std::string& start, const std::string& folder) {
  s.m_strStartPage = start;
  s.StartLocalCopy(&host, start, folder, false);
  RunCrawlToEnd(s, host);
}

}  // namespace sitetest
