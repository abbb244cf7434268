/*
 * Drives many GETs from the owner's thread, each kept as a Job under its number. Start queues a
 * Job on the multi handle, Run moves the transfers and lets Collect settle those that ended, and
 * Take or Cancel removes the Job. Nothing moves between calls to Run. A redirect gives the same
 * Job a second handle, so its number stays valid.
 */
#include "platform/net/http_multi.h"

#include <map>

#include "platform/net/curl_global.h"
#include "platform/net/http_transfer.h"

namespace plat {

using namespace net_internal;

namespace {

// Must not move: transfer points at options and callbacks in the same Job, and libcurl holds
// pointers to the Job and its transfer. That is why the map owns Jobs through unique_ptr.
struct Job {
  HttpGetOptions options;
  HttpGetCallbacks callbacks;
  Transfer transfer;
  std::unique_ptr<curl_slist, ListDeleter> headers;
  std::unique_ptr<CURL, CurlDeleter> easy;
  HttpResult result;
  bool ended = false;
};

}  // namespace

struct HttpMulti::Impl {
  CURLM* multi = nullptr;
  std::map<uint64_t, std::unique_ptr<Job>> jobs;
  uint64_t nextId = 1;
  // Counts the jobs not yet ended; ended ones stay in the map until taken or cancelled.
  size_t running = 0;

  // libcurl wants a handle taken off the multi before it is cleaned up. Does nothing when there is
  // no handle.
  void Detach(Job& j) {
    if (j.easy) curl_multi_remove_handle(multi, j.easy.get());
    j.easy.reset();
  }

  // Call once per job, or running is lowered twice.
  void End(Job& j, HttpOutcome outcome) {
    Detach(j);
    j.result.outcome = outcome;
    j.ended = true;
    --running;
  }

  // Gives `j` a handle for `url`; false when none could be made.
  bool Attach(Job& j, const std::string& url) {
    j.easy = MakeEasy(url, j.options, j.transfer, j.headers);
    if (!j.easy) return false;
    // Lets Collect find the Job again from the handle alone.
    curl_easy_setopt(j.easy.get(), CURLOPT_PRIVATE, &j);
    if (curl_multi_add_handle(multi, j.easy.get()) != CURLM_OK) {
      j.easy.reset();
      return false;
    }
    return true;
  }

  // Takes in the answers of the transfers that ended; true when any job ended.
  bool Collect() {
    bool any = false;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Job* j = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&j));
      if (!j) continue;
      const Answer a = ReadAnswer(msg->easy_handle, msg->data.result, j->options);
      j->result.status = static_cast<int>(a.status);
      const Decision d = Decide(a, j->transfer);
      if (d.follow) {
        // This invalidates msg, so the answer was copied into a beforehand. The old handle must
        // also go before Attach replaces the header list it uses.
        Detach(*j);
        j->transfer = Transfer{};
        j->transfer.options = &j->options, j->transfer.callbacks = &j->callbacks, j->transfer.afterRedirect = true;
        j->result.body.clear();
        // A followed redirect is not an end, so any stays unchanged and Run may still wait.
        if (Attach(*j, a.location)) continue;
        End(*j, HttpOutcome::kFailed);
      } else {
        End(*j, d.outcome);
      }
      any = true;
    }
    return any;
  }
};

HttpMulti::HttpMulti(long connectionsPerHost, long connections) : impl_(std::make_unique<Impl>()) {
  CurlGlobalInit();
  impl_->multi = curl_multi_init();
  // Without a multi handle the object stays usable, but Start ends every job as failed.
  if (!impl_->multi) return;
  curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, connectionsPerHost);
  curl_multi_setopt(impl_->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, connections);
}

HttpMulti::~HttpMulti() {
  for (auto& [id, job] : impl_->jobs) impl_->Detach(*job);
  impl_->jobs.clear();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

uint64_t HttpMulti::Start(const std::string& url, const HttpGetOptions& options) {
  const uint64_t id = impl_->nextId++;
  auto job = std::make_unique<Job>();
  Job& j = *job;
  j.options = options;
  j.transfer.options = &j.options, j.transfer.callbacks = &j.callbacks;
  j.callbacks.onData = [&j](const char* data, size_t size) {
    j.result.body.append(data, size);
    return true;
  };
  impl_->jobs.emplace(id, std::move(job));
  ++impl_->running;
  // A start that fails still returns a number, and Take then reports kFailed for it.
  if (!impl_->multi || !IsHttpUrl(url) || !impl_->Attach(j, url)) impl_->End(j, HttpOutcome::kFailed);
  return id;
}

void HttpMulti::Run(int waitMs) {
  if (!impl_->multi || impl_->running == 0) return;
  int active = 0;
  curl_multi_perform(impl_->multi, &active);
  if (impl_->Collect() || waitMs <= 0 || impl_->running == 0) return;
  // Returns early on any network activity, so Run may come back before waitMs with nothing ended.
  curl_multi_poll(impl_->multi, nullptr, 0, waitMs, nullptr);
  curl_multi_perform(impl_->multi, &active);
  impl_->Collect();
}

bool HttpMulti::Take(uint64_t id, HttpResult& out) {
  auto it = impl_->jobs.find(id);
  // An unknown or already taken number looks the same as one still running.
  if (it == impl_->jobs.end() || !it->second->ended) return false;
  out = std::move(it->second->result);
  impl_->jobs.erase(it);
  return true;
}

void HttpMulti::Cancel(uint64_t id) {
  auto it = impl_->jobs.find(id);
  if (it == impl_->jobs.end()) return;
  // An ended job was already detached and counted off by End.
  if (!it->second->ended) {
    impl_->Detach(*it->second);
    --impl_->running;
  }
  impl_->jobs.erase(it);
}

size_t HttpMulti::Running() const { return impl_->running; }

}  // namespace plat
