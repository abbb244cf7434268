// Many HTTP(S) GETs at once over one libcurl multi handle, with the rules
// of HttpGet (time-outs, size cap, one redirect that must end in 200,
// certificates verified) and a few connections per server. Nothing runs on
// a thread of its own: the owner moves the transfers on with Run, which
// waits at most the time it is given, so a timer tick can drive it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/http_get.h"

namespace plat {

struct HttpResult {
  HttpOutcome outcome = HttpOutcome::kFailed;
  int status = 0;    // of the last answer (0 when none came)
  std::string body;  // every byte of the body taken
};

class HttpMulti {
 public:
  explicit HttpMulti(long connectionsPerHost = 4, long connections = 8);
  ~HttpMulti();  // ends every transfer
  HttpMulti(const HttpMulti&) = delete;
  HttpMulti& operator=(const HttpMulti&) = delete;

  // Begins a GET of `url`; the number names it until its result is taken.
  uint64_t Start(const std::string& url, const HttpGetOptions& options);
  // Moves the transfers on; when none has ended since the last call, waits
  // up to `waitMs` for one to end.
  void Run(int waitMs);
  // True when transfer `id` has ended, with its result; it is then forgotten.
  bool Take(uint64_t id, HttpResult& out);
  // Ends transfer `id` (ended or not) and forgets it.
  void Cancel(uint64_t id);
  // Transfers not yet ended.
  size_t Running() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
