#pragma once
// Loads the web pages and files of a crawl or local copy several at a time
// (a few connections per server; one at a time from a server on this
// machine that answers quickly) while the driver still takes them one by
// one in the queue's order. The driver asks for the address whose turn it
// is (`Want`) and names the ones it will ask for later (`Expect`); expected
// addresses fill the connections the wanted ones leave free, and each
// result is kept until the driver takes it. Nothing runs on a thread of its
// own; the driver moves the transfers on from its timer tick.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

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
  enum class Kind { kPage, kFile };

  // A server on this machine whose answers take `quickAnswerMs` or less on
  // the mean gets one load at a time.
  explicit SiteFetcher(long timeLimitMs, double quickAnswerMs = 10);
  // Begins loading the web address as soon as a connection is free, before
  // anything only expected; nothing new when it is under way or loaded.
  void Want(const std::string& address, Kind kind);
  // Notes an address the driver will want later: it is loaded while
  // connections are free and the answers kept stay within a budget, the
  // most recently noted first (the crawl takes its queue from the end),
  // pages before files.
  void Expect(const std::string& address, Kind kind);
  // True when `address` has ended (loaded or failed): `out` gets it and the
  // address is forgotten.
  bool Take(const std::string& address, SiteLoad& out);
  // The answer of a page or file that has been loaded and not taken yet
  // (null when it has not ended or failed).
  const SiteLoad* Peek(const std::string& address) const;
  // The pages loaded since the last call, in the order they came.
  std::vector<std::string> TakeLoadedPages();
  // Ends every transfer and forgets every address.
  void CancelAll();
  // Moves the transfers on, waiting up to `waitMs` when none ends at once.
  void Run(int waitMs);
  // Transfers under way.
  size_t Running() const { return running_.size(); }

 private:
  struct Entry {
    Kind kind = Kind::kPage;
    bool wanted = false;
    bool started = false;
    bool ended = false;
    bool onThisMachine = false;  // its server runs here
    uint64_t id = 0;
    std::chrono::steady_clock::time_point began;
    SiteLoad load;
  };
  Entry& Note(const std::string& address, Kind kind);
  // False while another load from a server on this machine that answers
  // quickly is under way.
  bool MayStart(const Entry& e) const;
  void Start(const std::string& address, Entry& e);
  void StartFrom(std::vector<std::string>& expected, size_t heldBudget);
  void Feed();
  void Collect();

  plat::HttpMulti multi_;
  long timeLimitMs_;
  double quickAnswerMs_;
  double answerMsHere_ = -1;  // mean time a load from this machine took; -1 before the first
  std::unordered_map<std::string, Entry> entries_;  // every address noted and not taken
  std::vector<std::string> running_;                // started, not ended
  std::deque<std::string> wanted_;                  // wanted, waiting for a connection
  std::vector<std::string> expectedPages_;          // taken from the end; may hold stale names
  std::vector<std::string> expectedFiles_;
  std::vector<std::string> loadedPages_;
  size_t heldBytes_ = 0;  // of the answers kept
};

// Whether the server of a web address runs on this machine (localhost,
// 127.x.x.x or [::1]).
bool IsServerOnThisMachine(const std::string& address);
