#pragma once
// Loads the web pages and files of a crawl or local copy several at a time
// (a few connections per server) while the driver still takes them one by
// one in the queue's order: an address is asked for ahead of its turn and
// its result is kept until the driver takes it. Nothing runs on a thread of
// its own; the driver moves the transfers on from its timer tick.

#include <cstdint>
#include <map>
#include <string>

#include "platform/net/http_multi.h"

// Largest page or file a crawl or copy takes; a longer one fails.
constexpr int64_t kSiteLoadSizeCap = int64_t{64} << 20;

struct SiteLoad {
  bool ok = false;
  std::string body;    // every byte of the answer
  std::string reason;  // why it failed, when the user should be told (the time limit)
};

class SiteFetcher {
 public:
  explicit SiteFetcher(long timeLimitMs);
  // Begins loading the web address unless it is under way or loaded.
  void Want(const std::string& address);
  bool IsWanted(const std::string& address) const { return ids_.count(address) != 0; }
  // True when `address` has ended (loaded or failed): `out` gets it and the
  // address is forgotten.
  bool Take(const std::string& address, SiteLoad& out);
  // Ends every transfer and forgets every address.
  void CancelAll();
  // Moves the transfers on, waiting up to `waitMs` when none ends at once.
  void Run(int waitMs) { multi_.Run(waitMs); }
  // Addresses asked for and not taken yet.
  size_t Held() const { return ids_.size(); }

 private:
  plat::HttpMulti multi_;
  std::map<std::string, uint64_t> ids_;
  long timeLimitMs_;
};
