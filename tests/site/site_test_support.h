#pragma once
// What the site tests share: a driver host that records what the driver asks
// of a view, and quick builders of fixture pages.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "site/site_driver.h"
#include "support/test_support.h"

namespace sitetest {

class RecordingHost : public SiteDriverHost {
 public:
  std::vector<std::string> messages;
  std::vector<std::string> progress;  // the current page of each step shown
  std::vector<bool> savingTitles;     // "Saving Files Locally" for each step
  int updates = 0;
  bool progressOpen = false;
  void ShowProgress(bool saving, const std::string& current, int, int) override {
    progress.push_back(current);
    savingTitles.push_back(saving);
    progressOpen = true;
  }
  void CloseProgress() override { progressOpen = false; }
  void Message(const std::string& text) override { messages.push_back(text); }
  void UpdateAllViews() override { ++updates; }
};

// A site of files (name below the folder, bytes) in a temporary folder.
struct SiteFolder {
  pvtest::TempDir dir;
  std::string root = dir.path().string();
  explicit SiteFolder(std::initializer_list<std::pair<std::string, std::string>> files);
  std::string Path(const std::string& name) const { return root + "/" + name; }
};

// The keys of every recorded page, sorted.
std::vector<std::string> RecordedPages(const SiteSession& s);

// A whole crawl of the site of `start`.
void Crawl(SiteSession& s, RecordingHost& host, const std::string& start);

// A whole local copy of the site of `start` into `folder`.
void CopySite(SiteSession& s, RecordingHost& host, const std::string& start, const std::string& folder);

}  // namespace sitetest
