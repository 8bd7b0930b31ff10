// Writes log lines to a file descriptor from a thread of its own, so that a
// slow or stuck reader of the log (a full pipe, a paused terminal) never
// holds up a request. While more than `capacity` bytes wait, new lines are
// dropped and counted; the count is written once the reader catches up.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace server {

class log_queue {
 public:
  explicit log_queue(int fd, std::size_t capacity = 1 << 20);
  // Gives the lines still waiting up to a second, then ends.
  ~log_queue();
  log_queue(const log_queue&) = delete;
  log_queue& operator=(const log_queue&) = delete;

  // Queues one line (a line end is added); never waits for the reader.
  void push(std::string_view line);

  // Waits until every queued line is written or `limit` passes; true when
  // written. A reader that never reads again keeps the writer thread stuck,
  // so after a false the thread is left to end with the process.
  bool finish(std::chrono::milliseconds limit);

  std::size_t dropped() const;

 private:
  // Shared with the writer thread, which may outlive the queue when the
  // reader is stuck.
  struct state {
    explicit state(int fd, std::size_t capacity) : fd(fd), capacity(capacity) {}
    const int fd;
    const std::size_t capacity;
    std::mutex mutex;
    std::condition_variable changed;
    std::string waiting;
    std::size_t dropped = 0;
    std::size_t dropped_unreported = 0;
    bool writing = false;
    bool ending = false;
  };
  static void write_loop(const std::shared_ptr<state>& s);

  std::shared_ptr<state> state_;
  std::thread writer_;
};

}  // namespace server
