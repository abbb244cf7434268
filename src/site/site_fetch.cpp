#include "site/site_fetch.h"

#include <algorithm>
#include <utility>

#include "page/engine/ascii_text.h"
#include "page/engine/paths.h"

namespace {
// A few connections to one server, as other site copiers use: enough to
// hide each answer's latency without crowding the server. Loads made ahead
// of their turn use fewer, so the one the crawl waits for always finds one.
// A server on this machine gets one load at a time while it answers
// quickly: with no network between there is no latency to hide, and more
// connections only make it share its time (servers for trying a site out
// often serve one request at a time), so each answer comes later and the
// pages come no sooner in all. One that takes longer (pages made by a
// program, a busy machine) gets several, as any other server.
constexpr long kConnectionsPerHost = 6;
constexpr long kConnections = 8;
constexpr size_t kAheadConnections = 4;
// Answers kept for later stay within this many bytes; files, which wait
// for the last page, get half of it so pages always have room.
constexpr size_t kHeldBudget = size_t{32} << 20;
// Weight of the newest answer in the mean answer time of this machine.
constexpr double kNewestAnswerWeight = 0.25;
}  // namespace

bool IsServerOnThisMachine(const std::string& address) {
  UrlParts url;
  if (!ParseUrl(address, url)) return false;
  const std::string host = AsciiLowered(url.host);
  if (host == "localhost" || host == "[::1]") return true;
  return host.compare(0, 4, "127.") == 0 && host.find_first_not_of("0123456789.") == std::string::npos;
}

SiteFetcher::SiteFetcher(long timeLimitMs, double quickAnswerMs)
    : multi_(kConnectionsPerHost, kConnections), timeLimitMs_(timeLimitMs), quickAnswerMs_(quickAnswerMs) {}

SiteFetcher::Entry& SiteFetcher::Note(const std::string& address, Kind kind) {
  auto [it, added] = entries_.try_emplace(address);
  if (added) {
    it->second.kind = kind;
    it->second.onThisMachine = IsServerOnThisMachine(address);
  }
  return it->second;
}

bool SiteFetcher::MayStart(const Entry& e) const {
  if (!e.onThisMachine || answerMsHere_ >= quickAnswerMs_) return true;
  return std::none_of(running_.begin(), running_.end(), [this](const std::string& address) {
    auto it = entries_.find(address);
    return it != entries_.end() && it->second.onThisMachine;
  });
}

void SiteFetcher::Want(const std::string& address, Kind kind) {
  Entry& e = Note(address, kind);
  if (e.wanted) return;
  e.wanted = true;
  if (!e.started) wanted_.push_back(address);
  Feed();
}

void SiteFetcher::Expect(const std::string& address, Kind kind) {
  if (entries_.count(address)) return;
  Note(address, kind);
  (kind == Kind::kPage ? expectedPages_ : expectedFiles_).push_back(address);
}

void SiteFetcher::Start(const std::string& address, Entry& e) {
  plat::HttpGetOptions options;
  options.acceptAnyType = true;
  options.maxBodyBytes = kSiteLoadSizeCap;
  options.totalTimeoutMs = timeLimitMs_;
  e.started = true;
  e.began = std::chrono::steady_clock::now();
  e.id = multi_.Start(address, options);
  running_.push_back(address);
}

// Starts expected addresses, newest first, while connections are free for
// loads ahead and the kept answers are within `heldBudget`.
void SiteFetcher::StartFrom(std::vector<std::string>& expected, size_t heldBudget) {
  while (!expected.empty() && running_.size() < kAheadConnections && heldBytes_ < heldBudget) {
    auto it = entries_.find(expected.back());
    if (it != entries_.end() && !it->second.started) {
      if (!MayStart(it->second)) return;
      Start(expected.back(), it->second);
    }
    expected.pop_back();
  }
}

void SiteFetcher::Feed() {
  for (size_t i = 0; i < wanted_.size() && running_.size() < static_cast<size_t>(kConnections);) {
    auto it = entries_.find(wanted_[i]);
    if (it != entries_.end() && !it->second.started) {
      if (!MayStart(it->second)) {
        ++i;
        continue;
      }
      Start(wanted_[i], it->second);
    }
    wanted_.erase(wanted_.begin() + static_cast<long>(i));
  }
  StartFrom(expectedPages_, kHeldBudget);
  if (expectedPages_.empty()) StartFrom(expectedFiles_, kHeldBudget / 2);
}

void SiteFetcher::Collect() {
  for (size_t i = 0; i < running_.size();) {
    auto it = entries_.find(running_[i]);
    plat::HttpResult result;
    if (it != entries_.end() && !multi_.Take(it->second.id, result)) {
      ++i;
      continue;
    }
    if (it != entries_.end()) {
      Entry& e = it->second;
      e.ended = true;
      // An error answer (404, 500...) is no page and no file: the link is broken.
      e.load.ok = result.outcome == plat::HttpOutcome::kComplete && result.status < 400;
      if (e.load.ok) e.load.body = std::move(result.body);
      if (result.outcome == plat::HttpOutcome::kTimedOut)
        e.load.reason = "not loaded within " + std::to_string((timeLimitMs_ + 999) / 1000) + " seconds";
      heldBytes_ += e.load.body.size();
      if (e.onThisMachine) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - e.began).count();
        answerMsHere_ = answerMsHere_ < 0 ? ms : answerMsHere_ + kNewestAnswerWeight * (ms - answerMsHere_);
      }
      if (e.kind == Kind::kPage && e.load.ok) loadedPages_.push_back(running_[i]);
    }
    running_.erase(running_.begin() + static_cast<long>(i));
  }
}

void SiteFetcher::Run(int waitMs) {
  Feed();  // what was expected since the last run
  if (running_.empty()) return;
  multi_.Run(waitMs);
  Collect();
  Feed();
}

bool SiteFetcher::Take(const std::string& address, SiteLoad& out) {
  auto it = entries_.find(address);
  if (it == entries_.end() || !it->second.ended) return false;
  heldBytes_ -= it->second.load.body.size();
  out = std::move(it->second.load);
  entries_.erase(it);
  return true;
}

const SiteLoad* SiteFetcher::Peek(const std::string& address) const {
  auto it = entries_.find(address);
  if (it == entries_.end() || !it->second.ended || !it->second.load.ok) return nullptr;
  return &it->second.load;
}

std::vector<std::string> SiteFetcher::TakeLoadedPages() { return std::exchange(loadedPages_, {}); }

void SiteFetcher::CancelAll() {
  for (const std::string& address : running_) {
    auto it = entries_.find(address);
    if (it != entries_.end()) multi_.Cancel(it->second.id);
  }
  running_.clear();
  entries_.clear();
  wanted_.clear();
  expectedPages_.clear();
  expectedFiles_.clear();
  loadedPages_.clear();
  heldBytes_ = 0;
}
