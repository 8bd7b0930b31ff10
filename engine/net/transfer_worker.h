// The thread behind web_client: runs libcurl transfers on one multi handle
// and keeps each finished transfer's result until the client takes it.
// Internal to engine/net.
//
// Threads: add(), cancel(), take_finished() and wait_finished() may be called
// from any thread; the transfers themselves run only on the worker's thread,
// which also blocks every signal, so a peer that hangs up cannot raise
// SIGPIPE. Destruction stops the thread and drops unfinished transfers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/web_client.h"

namespace engine {

struct transfer_job {
  web_request_id id = 0;
  std::string url;
  std::size_t max_body = 0;
  std::string accept;   // Accept header value
  std::string ca_file;  // empty: the system's authorities
  std::chrono::milliseconds connect_timeout{0};
  std::chrono::milliseconds total_timeout{0};
};

class transfer_worker {
 public:
  transfer_worker();
  ~transfer_worker();
  transfer_worker(const transfer_worker&) = delete;
  transfer_worker& operator=(const transfer_worker&) = delete;

  void add(transfer_job job);
  void cancel(web_request_id id);

  // Results finished since the last take, in the order they finished.
  std::vector<web_result> take_finished();
  // Waits until a result is ready or the deadline passes; true if one is.
  bool wait_finished(std::chrono::steady_clock::time_point deadline);

 private:
  friend struct transfer_worker_access;  // the browser's fetch callbacks
  void run();

  std::mutex mutex_;
  std::condition_variable finished_cv_;
  std::vector<transfer_job> to_add_;
  std::vector<web_request_id> to_cancel_;
  std::vector<web_result> finished_;
  // The browser build has no worker thread to stop.
  [[maybe_unused]] bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*, kept out of this header
  std::thread thread_;
};

}  // namespace engine
