#include "site/site_fetch.h"

namespace {
// A few connections to one server, as other site copiers use: enough to
// hide each answer's latency without crowding the server.
constexpr long kConnectionsPerHost = 4;
constexpr long kConnections = 8;
}  // namespace

SiteFetcher::SiteFetcher(long timeLimitMs) : multi_(kConnectionsPerHost, kConnections), timeLimitMs_(timeLimitMs) {}

void SiteFetcher::Want(const std::string& address) {
  if (IsWanted(address)) return;
  plat::HttpGetOptions options;
  options.acceptAnyType = true;
  options.maxBodyBytes = kSiteLoadSizeCap;
  options.totalTimeoutMs = timeLimitMs_;
  ids_[address] = multi_.Start(address, options);
}

bool SiteFetcher::Take(const std::string& address, SiteLoad& out) {
  auto it = ids_.find(address);
  if (it == ids_.end()) return false;
  plat::HttpResult result;
  if (!multi_.Take(it->second, result)) return false;
  ids_.erase(it);
  out = SiteLoad{};
  // An error answer (404, 500...) is no page and no file: the link is broken.
  out.ok = result.outcome == plat::HttpOutcome::kComplete && result.status < 400;
  if (out.ok) out.body = std::move(result.body);
  if (result.outcome == plat::HttpOutcome::kTimedOut)
    out.reason = "not loaded within " + std::to_string((timeLimitMs_ + 999) / 1000) + " seconds";
  return true;
}

void SiteFetcher::CancelAll() {
  for (const auto& [address, id] : ids_) multi_.Cancel(id);
  ids_.clear();
}
