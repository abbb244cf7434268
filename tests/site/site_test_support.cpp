#include "site_test_support.h"

namespace sitetest {

std::vector<std::string> RecordedPages(const SiteSession& s) {
  std::vector<std::string> keys;
  for (const auto& [key, index] : s.m_mapPageLinks) keys.push_back(key);
  return keys;
}

}  // namespace sitetest
