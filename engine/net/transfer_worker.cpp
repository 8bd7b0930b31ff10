/*
 * Runs HTTP transfers on a background thread. add() and cancel() only queue work under the mutex
 * and wake the thread; run() takes the queues, attaches each job to the multi handle through
 * set_up(), drives the transfers and turns each ended one into a web_result for take_finished().
 * The mutex guards the queues, the results and the stop flag, while the active transfers are local
 * to run() and need no lock. The destructor must wake and join the thread before it frees the
 * multi handle.
 */
#include "engine/net/transfer_worker.h"

#include <curl/curl.h>
#include <pthread.h>
#include <signal.h>

#include <memory>
#include <unordered_map>

namespace engine {
namespace {

CURLM* as_multi(void* p) { return static_cast<CURLM*>(p); }

// One transfer in progress; owned by the worker thread alone.
struct transfer {
  web_request_id id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::size_t max_body = 0;
  bool too_large = false;
  char error[CURL_ERROR_SIZE] = {};

  // libcurl uses the header list without copying it, so the easy handle goes first. run() takes
  // the handle off the multi handle before this runs.
  ~transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

std::size_t keep_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<transfer*>(user);
  const std::size_t n = size * count;
  // A chunk is kept whole or refused whole. With a limit of 1048576 and 1048000 bytes held, 576
  // more fit exactly, while 577 end the transfer.
  if (t->body.size() + n > t->max_body) {
    t->too_large = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// Every option that keeps a transfer safe must take, or the transfer is not made.
bool set_up(transfer& t, const transfer_job& job) {
  CURL* e = t.easy;
  const std::string accept = "Accept: " + job.accept;
  // The list is held in the transfer because it must last as long as the easy handle uses it.
  // libcurl copies string options such as the URL, so the job itself may go once this returns.
  t.headers = curl_slist_append(nullptr, accept.c_str());
  bool ok = t.headers != nullptr;
  ok = ok && curl_easy_setopt(e, CURLOPT_URL, job.url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  // A redirect to plain http would hand the answer to a server whose
  // identity nobody checked; only https is followed.
  ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  if (!job.ca_file.empty()) {
    // The given authorities only: no system folder of certificates beside them.
    ok = ok && curl_easy_setopt(e, CURLOPT_CAINFO, job.ca_file.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_CAPATH, nullptr) == CURLE_OK;
  }
  ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                              static_cast<long>(job.connect_timeout.count())) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                              static_cast<long>(job.total_timeout.count())) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_USERAGENT, "Pelmo") == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, keep_body) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, &t) == CURLE_OK;
  // Lets run() get from a finished easy handle back to its transfer. This pointer, the write
  // target and the error buffer all need the transfer to stay at one address.
  ok = ok && curl_easy_setopt(e, CURLOPT_PRIVATE, &t) == CURLE_OK;
  return ok;
}

// Tells a refused redirect from a first address with an unsupported scheme, since both end with
// the same libcurl code.
bool redirected(CURL* e) {
  long count = 0;
  char* next = nullptr;
  curl_easy_getinfo(e, CURLINFO_REDIRECT_COUNT, &count);
  curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &next);
  return count > 0 || next != nullptr;
}

web_result result_of(transfer& t, CURLcode code) {
  web_result r;
  r.id = t.id;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  r.body = std::move(t.body);
  // Tested before the code, because stopping in keep_body() reaches libcurl as a mere write error
  // and would hide the real reason.
  if (t.too_large) {
    r.error = "the answer is larger than " + std::to_string(t.max_body) + " bytes";
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL && redirected(t.easy)) {
    r.error = "not following a redirect to an address that is not https";
  } else if (code != CURLE_OK) {
    // The error buffer stays empty when libcurl has no detail to add; the code's general text then
    // serves.
    r.error = t.error[0] ? t.error : curl_easy_strerror(code);
  } else if (r.status < 200 || r.status > 299) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else {
    r.ok = true;
  }
  return r;
}

}  // namespace

transfer_worker::transfer_worker() {
  // Once per process, before the first transfer thread; never undone, since
  // other clients may still be running.
  static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)global;
  // Without a multi handle no thread starts: add() answers each request with a failure and the
  // destructor has nothing to join.
  multi_ = curl_multi_init();
  if (multi_) thread_ = std::thread([this] { run(); });
}

transfer_worker::~transfer_worker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  if (!multi_) return;
  // Cuts short the poll in run(), which could otherwise hold up the join for as long as a second.
  curl_multi_wakeup(as_multi(multi_));
  thread_.join();
  curl_multi_cleanup(as_multi(multi_));
}

void transfer_worker::add(transfer_job job) {
  {
    std::lock_guard lock(mutex_);
    if (!multi_) {
      // No transfer thread could be had: the request fails like any other.
      finished_.push_back({job.id, false, 0, {}, "web requests are unavailable"});
      finished_cv_.notify_all();
      return;
    }
    to_add_.push_back(std::move(job));
  }
  curl_multi_wakeup(as_multi(multi_));
}

void transfer_worker::cancel(web_request_id id) {
  {
    std::lock_guard lock(mutex_);
    // Only a transfer still active is dropped. A result already in finished_ stays there, and
    // web_client::poll() discards it.
    to_cancel_.push_back(id);
  }
  if (multi_) curl_multi_wakeup(as_multi(multi_));
}

std::vector<web_result> transfer_worker::take_finished() {
  std::lock_guard lock(mutex_);
  std::vector<web_result> out;
  out.swap(finished_);
  return out;
}

bool transfer_worker::wait_finished(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // The predicate covers results that came before the call as well as spurious wakeups.
  return finished_cv_.wait_until(lock, deadline, [this] { return !finished_.empty(); });
}

void transfer_worker::run() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);

  CURLM* multi = as_multi(multi_);
  // Held by pointer so that a transfer keeps its address, which libcurl has been given, when the
  // map rehashes.
  std::unordered_map<web_request_id, std::unique_ptr<transfer>> active;
  std::vector<web_result> done;
  auto finish = [&](web_result r) { done.push_back(std::move(r)); };

  while (true) {
    std::vector<transfer_job> adds;
    std::vector<web_request_id> cancels;
    {
      // The lock covers only the swaps, so add() and cancel() never wait for network work.
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      adds.swap(to_add_);
      cancels.swap(to_cancel_);
    }

    for (transfer_job& job : adds) {
      auto t = std::make_unique<transfer>();
      t->id = job.id;
      t->max_body = job.max_body;
      t->easy = curl_easy_init();
      // On failure the transfer is freed at the end of this pass, and the request still gets its
      // one result.
      if (!t->easy || !set_up(*t, job) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
        finish({job.id, false, 0, {}, "the request could not be set up"});
        continue;
      }
      active.emplace(job.id, std::move(t));
    }
    // Cancels come after adds, so a request made and cancelled within one pass is found here.
    for (const web_request_id id : cancels) {
      const auto it = active.find(id);
      if (it == active.end()) continue;
      curl_multi_remove_handle(multi, it->second->easy);
      active.erase(it);
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      transfer* t = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
      const auto it = t ? active.find(t->id) : active.end();
      if (it == active.end()) continue;
      const CURLcode code = m->data.result;  // read before the handle goes
      curl_multi_remove_handle(multi, t->easy);
      finish(result_of(*t, code));
      active.erase(it);
    }

    if (!done.empty()) {
      {
        std::lock_guard lock(mutex_);
        for (web_result& r : done) finished_.push_back(std::move(r));
      }
      done.clear();
      finished_cv_.notify_all();
    }
    // Sleeps until there is socket activity, a timer, a wakeup or one second passes. A wakeup sent
    // before this call still counts, so work queued during the pass is not left waiting.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }

  // Each handle must leave the multi handle before the map's destructor cleans it up.
  for (auto& [id, t] : active) curl_multi_remove_handle(multi, t->easy);
}

}  // namespace engine
