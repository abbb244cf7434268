// What one GET over libcurl does, shared by the blocking HttpGet and the
// many-at-once HttpMulti: the handle's settings, the body and progress
// callbacks, and the rule that decides an answer (401 refused, one redirect
// whose answer must be 200). Internal to plat_net.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

#include "platform/net/http_get.h"

namespace plat::net_internal {

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// What one request's callbacks share.
struct Transfer {
  CURL* curl = nullptr;
  const HttpGetOptions* options = nullptr;
  const HttpGetCallbacks* callbacks = nullptr;
  bool afterRedirect = false;
  bool started = false;   // the first piece of the body was seen
  bool refused = false;   // the answer's status ends this request (redirect, 401, not 200)
  bool tooLarge = false;
  bool stopped = false;   // the caller stopped it
  int64_t bytes = 0;
};

struct Answer {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string location;  // absolute redirect target, when the answer is one
  bool overTimeLimit = false;  // the whole transfer passed options.totalTimeoutMs
};

// A new easy handle set up to GET `url` into `t`; `headers` keeps the
// header list alive as long as the handle.
std::unique_ptr<CURL, CurlDeleter> MakeEasy(const std::string& url, const HttpGetOptions& options, Transfer& t,
                                            std::unique_ptr<curl_slist, ListDeleter>& headers);

// The answer of a handle whose transfer ended with `code`.
Answer ReadAnswer(CURL* c, CURLcode code, const HttpGetOptions& options);

// What to do once an answer has come.
struct Decision {
  bool follow = false;  // GET `location` as the redirect
  HttpOutcome outcome = HttpOutcome::kFailed;
};
// `t` is the transfer of `a`; announces an empty body when none came.
Decision Decide(const Answer& a, Transfer& t);

}  // namespace plat::net_internal
