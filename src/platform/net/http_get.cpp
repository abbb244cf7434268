/*
 * Runs one blocking GET and, when the first answer redirects, one more. HttpGet gives each request
 * a new Transfer. Perform lets MakeEasy set up the handle, runs it and has ReadAnswer copy out
 * what is needed before the handle goes. While libcurl runs, OnBody and OnProgress pass data to
 * the caller and leave flags in the Transfer; Decide then weighs those flags with the Answer to
 * choose between following and ending.
 */
#include "platform/net/http_get.h"

#include "platform/net/curl_global.h"
#include "platform/net/http_transfer.h"

#include <algorithm>

#include <cctype>
#include <memory>
#include <mutex>

namespace plat {

namespace net_internal {

namespace {

// 307 and 308 are not taken as redirects: as a first answer they are final, and their body is
// delivered.
bool IsRedirect(long status) { return status == 301 || status == 302 || status == 303; }

// The started flag keeps onLength to one call per Transfer; length stays -1 when the server
// announces none.
void AnnounceLength(Transfer& t) {
  if (t.started) return;
  t.started = true;
  curl_off_t length = -1;
  curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (t.callbacks->onLength) t.callbacks->onLength(length);
}

// The status is looked at until an answer is either started or refused. Returning less than size
// makes libcurl end with a write error, so a flag is set first to let Conclude tell the reason.
size_t OnBody(char* data, size_t, size_t size, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  if (!t.started && !t.refused) {
    long status = 0;
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
    // The body of an answer that is not taken is read and dropped: the
    // redirect target is known only once the answer has ended.
    if (t.afterRedirect ? status != 200 : (IsRedirect(status) || status == 401))
      t.refused = true;
    else
      AnnounceLength(t);
  }
  // Checked before delivery: with a cap of 1000 and 900 bytes taken, a piece of 200 is dropped
  // whole. Bytes of a refused body count too.
  if (t.options->maxBodyBytes > 0 && t.bytes + static_cast<int64_t>(size) > t.options->maxBodyBytes) {
    t.tooLarge = true;
    return 0;
  }
  t.bytes += static_cast<int64_t>(size);
  if (t.refused) return size;
  if (size > 0 && t.callbacks->onData && !t.callbacks->onData(data, size)) {
    t.stopped = true;
    return 0;
  }
  return size;
}

// libcurl calls this while nothing moves as well, so a cancel also works during connecting or a
// stall. A nonzero return aborts the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
  if (t.callbacks->cancelled && t.callbacks->cancelled()) {
    t.stopped = true;
    return 1;
  }
  return 0;
}

// The order matters: a stop, the cap and the time limit all arrive with an error code as well, so
// they must be tested before the general failure.
HttpOutcome Conclude(const Answer& a, Transfer& t) {
  if (t.stopped) return HttpOutcome::kCancelled;
  if (t.tooLarge || a.code == CURLE_FILESIZE_EXCEEDED) return HttpOutcome::kTooLarge;
  if (a.overTimeLimit) return HttpOutcome::kTimedOut;
  if (a.code != CURLE_OK) return HttpOutcome::kFailed;
  return HttpOutcome::kComplete;
}

}  // namespace

// The handle keeps the addresses of t and the header list, so both must stay in place until it is
// cleaned up. Returns null when libcurl gives no handle.
std::unique_ptr<CURL, CurlDeleter> MakeEasy(const std::string& url, const HttpGetOptions& options, Transfer& t,
                                            std::unique_ptr<curl_slist, ListDeleter>& headers) {
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return curl;
  CURL* c = curl.get();
  t.curl = c;
  // "Accept:" with no value removes the header libcurl would otherwise send by itself.
  headers.reset(curl_slist_append(nullptr, options.acceptAnyType ? "Accept: */*" : "Accept:"));
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // libcurl must hand the redirect back instead of following it, so that Decide can check the
  // target and keep to one hop.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // Without this libcurl may use signals for time-outs, which does not suit worker threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  if (!options.userAgent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, options.userAgent.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  // No byte for the receive time-out ends the transfer.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // libcurl counts whole seconds here and takes 0 as no limit, hence the floor of 1: 2500 ms
  // becomes 2 and 400 ms becomes 1.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, options.receiveTimeoutMs / 1000));
  if (options.totalTimeoutMs > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  // OnProgress is called only when progress is switched on with 0.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  // Stops a body whose announced length is over the cap before any of it is read; OnBody catches
  // those that announce none.
  if (options.maxBodyBytes > 0)
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  return curl;
}

Answer ReadAnswer(CURL* c, CURLcode code, const HttpGetOptions& options) {
  Answer answer;
  answer.code = code;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  char* location = nullptr;
  // The string belongs to the handle, so it is copied before the handle is cleaned up.
  if (curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) answer.location = location;
  if (code == CURLE_OPERATION_TIMEDOUT && options.totalTimeoutMs > 0) {
    // The stall time-out ends a transfer with the same code: only the
    // whole limit having passed makes it this one.
    curl_off_t total = 0;
    curl_easy_getinfo(c, CURLINFO_TOTAL_TIME_T, &total);
    // The total is in microseconds, and 50 ms of slack absorbs timer rounding: with a limit of
    // 5000, an end at 4960 ms counts as the whole limit, a stall ending at 3000 ms does not.
    answer.overTimeLimit = total / 1000 >= options.totalTimeoutMs - 50;
  }
  return answer;
}

// A new Decision means failed and not followed, so the bare returns below refuse the answer.
Decision Decide(const Answer& a, Transfer& t) {
  Decision d;
  if (t.stopped) {
    d.outcome = HttpOutcome::kCancelled;
    return d;
  }
  if (a.code != CURLE_OK) {
    d.outcome = Conclude(a, t);
    return d;
  }
  if (t.afterRedirect) {
    if (t.refused || a.status != 200) return d;
  } else if (a.status == 401) {
    return d;
  } else if (IsRedirect(a.status)) {
    // One redirect, to http or https only; its answer must be 200.
    d.follow = !a.location.empty() && IsHttpUrl(a.location);
    return d;
  } else if (t.refused) {
    return d;
  }
  // OnBody never ran for an empty body, so the length is announced here and the caller still gets
  // its onLength.
  if (!t.started) {
    t.started = true;
    if (t.callbacks->onLength) t.callbacks->onLength(0);
  }
  d.outcome = Conclude(a, t);
  return d;
}

}  // namespace net_internal

bool IsHttpUrl(std::string_view url) {
  auto starts = [&](std::string_view scheme) {
    // Keeps the index below in range and refuses a bare "http:"; what follows the colon is not
    // checked.
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return starts("http:") || starts("https:");
}

namespace {
// Made at first use. No lock guards it, so it must be set before workers read it.
std::string& UserAgentStore() {
  static std::string userAgent;
  return userAgent;
}
}  // namespace

void SetDefaultUserAgent(std::string userAgent) { UserAgentStore() = std::move(userAgent); }
const std::string& DefaultUserAgent() { return UserAgentStore(); }

namespace {

using namespace net_internal;

// One blocking request of the chain.
Answer Perform(const std::string& url, const HttpGetOptions& options, Transfer& t) {
  // Declared before the handle so that it is destroyed after it.
  std::unique_ptr<curl_slist, ListDeleter> headers;
  std::unique_ptr<CURL, CurlDeleter> curl = MakeEasy(url, options, t, headers);
  if (!curl) {
    Answer a;
    a.code = CURLE_FAILED_INIT;
    return a;
  }
  const CURLcode code = curl_easy_perform(curl.get());
  return ReadAnswer(curl.get(), code, options);
}

}  // namespace

HttpOutcome HttpGet(const std::string& url, const HttpGetOptions& options, const HttpGetCallbacks& callbacks,
                    int* status) {
  CurlGlobalInit();
  if (status) *status = 0;
  if (!IsHttpUrl(url)) return HttpOutcome::kFailed;
  if (callbacks.cancelled && callbacks.cancelled()) return HttpOutcome::kCancelled;
  Transfer first;
  first.options = &options, first.callbacks = &callbacks;
  const Answer a = Perform(url, options, first);
  if (status) *status = static_cast<int>(a.status);
  const Decision d = Decide(a, first);
  if (!d.follow) return d.outcome;
  // New flags and a new byte count; afterRedirect makes Decide fail anything but 200, a second
  // redirect included.
  Transfer second;
  second.options = &options, second.callbacks = &callbacks, second.afterRedirect = true;
  const Answer b = Perform(a.location, options, second);
  if (status) *status = static_cast<int>(b.status);
  return Decide(b, second).outcome;
}

}  // namespace plat
