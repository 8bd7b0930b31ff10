// The browser's transfers: each request is one of the browser's own
// (emscripten's fetch), so the browser does TLS, redirects and CORS, and
// trusts its own certificate authorities (a CA file set on the client is not
// used here). Completions arrive on the main thread between frames; they wait
// in finished_ until the client takes them, as on the desktop.
#include "engine/net/transfer_worker.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

struct in_flight {
  transfer_worker* owner = nullptr;
  transfer_job job;
};

// The requests under way, by their fetch; `multi_` of the worker points here.
using request_table = std::unordered_map<emscripten_fetch_t*, in_flight>;

request_table& table_of(void* p) { return *static_cast<request_table*>(p); }

}  // namespace

// The fetch's callbacks reach the worker's private state through this.
struct transfer_worker_access {
  static void finish(emscripten_fetch_t* fetch, bool succeeded) {
    auto* owner = static_cast<transfer_worker*>(fetch->userData);
    request_table& table = table_of(owner->multi_);
    const auto it = table.find(fetch);
    if (it == table.end()) return;
    const transfer_job& job = it->second.job;
    web_result r;
    r.id = job.id;
    r.status = fetch->status;
    if (fetch->numBytes > job.max_body) {
      r.error = "the answer is larger than " + std::to_string(job.max_body) + " bytes";
    } else {
      r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
      r.ok = succeeded && r.status >= 200 && r.status < 300;
      if (!r.ok) {
        r.error = r.status == 0 ? "no answer (the browser refused or could not reach " + job.url + ")"
                                : "HTTP status " + std::to_string(r.status);
      }
    }
    table.erase(it);
    emscripten_fetch_close(fetch);
    owner->finished_.push_back(std::move(r));
  }
};

namespace {
void on_success(emscripten_fetch_t* f) { transfer_worker_access::finish(f, true); }
void on_error(emscripten_fetch_t* f) { transfer_worker_access::finish(f, false); }
}  // namespace

transfer_worker::transfer_worker() : multi_(new request_table) {}

transfer_worker::~transfer_worker() {
  request_table* table = &table_of(multi_);
  // Closing an unfinished fetch aborts it; its callbacks never run.
  for (auto& [fetch, request] : *table) emscripten_fetch_close(fetch);
  delete table;
}

void transfer_worker::add(transfer_job job) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(job.total_timeout.count());
  attr.onsuccess = on_success;
  attr.onerror = on_error;
  attr.userData = this;
  const char* headers[] = {"Accept", job.accept.c_str(), nullptr};
  attr.requestHeaders = headers;
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, job.url.c_str());
  if (!fetch) {
    web_result r;
    r.id = job.id;
    r.error = "the browser did not start the request for " + job.url;
    finished_.push_back(std::move(r));
    return;
  }
  // A fetch can fail at once, inside emscripten_fetch; it then already ran
  // finish() and is not in the table.
  table_of(multi_).emplace(fetch, in_flight{this, std::move(job)});
}

void transfer_worker::cancel(web_request_id id) {
  request_table& table = table_of(multi_);
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (it->second.job.id != id) continue;
    emscripten_fetch_close(it->first);
    table.erase(it);
    return;
  }
}

std::vector<web_result> transfer_worker::take_finished() {
  std::vector<web_result> out;
  out.swap(finished_);
  return out;
}

bool transfer_worker::wait_finished(std::chrono::steady_clock::time_point) {
  // The page cannot block: results come in only between frames.
  return !finished_.empty();
}

void transfer_worker::run() {}

}  // namespace engine
