// Web GET requests that never block the frame. Transfers run on one worker
// thread of the client's own (libcurl, one multi handle); their results wait
// there until the owner calls poll(), which runs each completion on the
// owner's thread. The engine polls at the tasks step of every frame.
//
// Threads: every member function belongs to the owner's thread (the main
// thread); completions run only inside poll() and wait_idle(), in the order
// the transfers finished.
//
// Every request either completes exactly once or, when it is cancelled or
// the client is destroyed first, never: its completion is dropped unrun.
//
// Certificates are always checked (peer and host name). Redirects are
// followed, up to five, and only to https addresses. A failure (no
// connection, a TLS error, a time-out, a status outside 200-299, a body over
// the size limit, a redirect to anything but https) is a result with ok
// false and a reason, never a crash.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

namespace engine {

class transfer_worker;

using web_request_id = std::uint64_t;

struct web_result {
  web_request_id id = 0;
  bool ok = false;    // the transfer finished with a 2xx status
  long status = 0;    // HTTP status; 0 when no answer came
  std::string body;   // the answer's bytes, kept on an error status too
  std::string error;  // why it failed; empty when ok

  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
  }
};

using web_completion = std::function<void(const web_result&)>;

class web_client {
 public:
  web_client();
  ~web_client();  // drops every request that has not completed
  web_client(const web_client&) = delete;
  web_client& operator=(const web_client&) = delete;

  // Certificate authorities to trust instead of the system's; empty for the
  // system's. Applies to requests made afterwards.
  void set_ca_file(std::string path);
  // Defaults: 5 s to connect, 15 s for the whole transfer.
  void set_timeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);

  // A text file (at most 1 MiB) or a picture or other bytes (at most 16 MiB).
  // Only http:// and https:// addresses are fetched.
  web_request_id get_text(std::string url, web_completion done);
  web_request_id get_bytes(std::string url, web_completion done);

  // Drops the request: its completion will not run. False when it had
  // already completed or was never made.
  bool cancel(web_request_id id);

  // Runs the completions of every transfer finished since the last call.
  void poll();

  // Requests made, not yet completed nor cancelled.
  std::size_t in_flight() const { return waiting_.size(); }

  // Polls until nothing is in flight (completions made meanwhile included)
  // or `limit` has passed; blocks the caller meanwhile. True when idle.
  bool wait_idle(std::chrono::milliseconds limit);

 private:
  web_request_id start(std::string url, std::size_t max_body, const char* accept,
                       web_completion done);

  std::unique_ptr<transfer_worker> worker_;
  std::unordered_map<web_request_id, web_completion> waiting_;
  web_request_id next_id_ = 1;
  std::string ca_file_;
  std::chrono::milliseconds connect_timeout_{5000};
  std::chrono::milliseconds total_timeout_{15000};
};

}  // namespace engine
