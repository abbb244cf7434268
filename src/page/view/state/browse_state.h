#pragma once
// Browse mode: the view's own copy of the page it shows, where it came from,
// the history, and what browsing fetched and played.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace plat {
class SoundPlayer;
}  // namespace plat
struct ImageCacheEntry;

struct BrowseState {
  int m_bBrowseMode = 0;
  std::unique_ptr<char[]> m_OwnText;  // a browse view's own copy of the text
  int m_nOwnTextLength = 0;
  int m_bLocalPage = 1;
  int m_nHistoryIndex = 0;
  std::string m_strLocation;
  std::vector<std::string> m_VisitedUrls;
  std::map<std::string, std::shared_ptr<ImageCacheEntry>> BrowseImageCache;
  std::set<std::string> FailedUrlSet;
  std::shared_ptr<plat::SoundPlayer> m_pSoundPlayer;
};
