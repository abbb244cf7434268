// One HTTP(S) GET over libcurl, read piece by piece by the caller, with the
// rules the program's downloads keep: fixed time-outs, a size cap, at most
// one redirect (301, 302 or 303, and only to http or https), certificates
// verified. Blocking: callers run it on a worker thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// The program name every request sends as its User-Agent, given by the
// application once at start, before any download (empty: no such header).
void SetDefaultUserAgent(std::string userAgent);
const std::string& DefaultUserAgent();

struct HttpGetOptions {
  std::string userAgent = DefaultUserAgent();
  long connectTimeoutMs = 10000;
  // The transfer fails when no byte arrives for this long.
  long receiveTimeoutMs = 10000;
  // true: "Accept: */*"; false: no Accept header.
  bool acceptAnyType = false;
  // Largest body accepted; a longer one ends the transfer (0: no cap).
  int64_t maxBodyBytes = 0;
  // The whole transfer, redirect included per request, ends after this
  // long even while bytes still trickle in (0: no limit).
  long totalTimeoutMs = 0;
};

enum class HttpOutcome {
  kComplete,   // the body was read to its end
  kFailed,     // no connection, time-out, bad address, 401, or a redirect that did not end in 200
  kCancelled,  // `cancelled` said so, or `onData` returned false
  kTooLarge,   // the body passed maxBodyBytes
  kTimedOut,   // totalTimeoutMs passed before the body ended
};

struct HttpGetCallbacks {
  // Polled while the transfer waits or runs; true stops it.
  std::function<bool()> cancelled;
  // The length the response announces (-1 unknown), once, before the first piece.
  std::function<void(int64_t)> onLength;
  // Each piece of the body in order; false stops the transfer.
  std::function<bool(const char* data, size_t size)> onData;
};

// http: or https: (any case) followed by something.
bool IsHttpUrl(std::string_view url);

// The status of the first answer is any but 401 and the redirects: 404 and
// 500 bodies are read like any other. `status`, when given, gets the status
// of the last answer (0 when none came).
HttpOutcome HttpGet(const std::string& url, const HttpGetOptions& options, const HttpGetCallbacks& callbacks,
                    int* status = nullptr);

}  // namespace plat
