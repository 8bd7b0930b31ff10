/*
 * Passes lines from callers to one writer thread through a string guarded by a mutex; one
 * condition variable wakes both the writer and finish(). The writer takes the whole string at once
 * and writes it with the lock released, so push() never waits for a write. Once finish() has set
 * the ending flag, push() ignores further lines.
 */
#include "server/log_queue.h"

#include <unistd.h>

#include <cerrno>

namespace server {

log_queue::log_queue(int fd, std::size_t capacity)
    : state_(std::make_shared<state>(fd, capacity)), writer_([s = state_] { write_loop(s); }) {}

log_queue::~log_queue() { finish(std::chrono::seconds(1)); }

void log_queue::push(std::string_view line) {
  state& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    if (s.ending) return;
    // The extra 1 is the line end. With a capacity of 100 and 90 bytes waiting, a 9-byte line just
    // fits and a 10-byte line is dropped.
    if (s.waiting.size() + line.size() + 1 > s.capacity) {
      ++s.dropped;
      ++s.dropped_unreported;
      return;
    }
    s.waiting.append(line);
    s.waiting += '\n';
  }
  s.changed.notify_all();
}

bool log_queue::finish(std::chrono::milliseconds limit) {
  state& s = *state_;
  std::unique_lock lock(s.mutex);
  // After an earlier finish() the thread is already joined or detached, so the destructor's call
  // has nothing left to do.
  if (!writer_.joinable()) return true;
  // An empty string alone does not mean written: the writer may still hold a batch it swapped out,
  // which the writing flag shows.
  const bool written = s.changed.wait_for(
      lock, limit, [&s] { return s.waiting.empty() && s.dropped_unreported == 0 && !s.writing; });
  s.ending = true;
  // The writer needs this lock to wake and see the ending flag, so joining while holding it would
  // deadlock.
  lock.unlock();
  s.changed.notify_all();
  if (written) {
    writer_.join();
  } else {
    writer_.detach();
  }
  return written;
}

std::size_t log_queue::dropped() const {
  std::lock_guard lock(state_->mutex);
  return state_->dropped;
}

void log_queue::write_loop(const std::shared_ptr<state>& shared) {
  state& s = *shared;
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.changed.wait(lock, [&s] { return s.ending || !s.waiting.empty() || s.dropped_unreported; });
    if (s.waiting.empty() && s.dropped_unreported == 0) return;  // ending, all written
    std::string batch;
    batch.swap(s.waiting);
    if (s.dropped_unreported) {
      batch += "(" + std::to_string(s.dropped_unreported) +
               " log lines dropped: the log was not read)\n";
      s.dropped_unreported = 0;
    }
    s.writing = true;
    lock.unlock();
    for (std::size_t done = 0; done < batch.size();) {
      const ssize_t n = ::write(s.fd, batch.data() + done, batch.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // the log is gone: nothing more can be done with it
      done += static_cast<std::size_t>(n);
    }
    lock.lock();
    s.writing = false;
    s.changed.notify_all();
  }
}

}  // namespace server
