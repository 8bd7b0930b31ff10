/*
 * Pairs each request with its completion on the owner's thread while a transfer_worker does the
 * network work. start() files the completion under a new id and queues the job; poll() takes the
 * finished results and runs the completions still filed. An id in waiting_ is what marks a request
 * as live, so cancel() takes effect by removing it, even if the result is already on its way.
 */
#include "engine/net/web_client.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/net/transfer_worker.h"

namespace engine {
namespace {

constexpr std::size_t max_text = std::size_t{1} << 20;
constexpr std::size_t max_bytes = std::size_t{16} << 20;

}  // namespace

web_client::web_client() : worker_(std::make_unique<transfer_worker>()) {}

web_client::~web_client() = default;

void web_client::set_ca_file(std::string path) { ca_file_ = std::move(path); }

void web_client::set_timeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
  connect_timeout_ = connect;
  total_timeout_ = total;
}

web_request_id web_client::get_text(std::string url, web_completion done) {
  return start(std::move(url), max_text, "text/plain, */*", std::move(done));
}

web_request_id web_client::get_bytes(std::string url, web_completion done) {
  return start(std::move(url), max_bytes, "image/png, image/*, */*", std::move(done));
}

web_request_id web_client::start(std::string url, std::size_t max_body, const char* accept,
                                 web_completion done) {
  const web_request_id id = next_id_++;
  waiting_.emplace(id, std::move(done));
  worker_->add({id, std::move(url), max_body, accept, ca_file_, connect_timeout_, total_timeout_});
  return id;
}

bool web_client::cancel(web_request_id id) {
  if (waiting_.erase(id) == 0) return false;
  worker_->cancel(id);
  return true;
}

void web_client::poll() {
  for (const web_result& r : worker_->take_finished()) {
    // Looked up one at a time: an earlier completion may cancel a later one.
    const auto it = waiting_.find(r.id);
    if (it == waiting_.end()) continue;
    // Moved out and erased before the call, since the completion may start or cancel requests and
    // so change the map.
    const web_completion done = std::move(it->second);
    waiting_.erase(it);
    if (!done) continue;
    // The results are already out of the worker, so an exception escaping here would lose those
    // still to be delivered.
    try {
      done(r);
    } catch (const std::exception& e) {
      log_error(std::string("web request completion failed: ") + e.what());
    } catch (...) {
      log_error("web request completion failed");
    }
  }
}

bool web_client::wait_idle(std::chrono::milliseconds limit) {
  // One deadline covers chained requests: with a limit of 200 ms, a completion that starts another
  // request at 150 ms leaves it 50 ms.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    poll();
    if (waiting_.empty()) return true;
    // A true return may be only a cancelled request's result; poll() discards it and the loop
    // waits again.
    if (!worker_->wait_finished(deadline)) {
      poll();
      return waiting_.empty();
    }
  }
}

}  // namespace engine
