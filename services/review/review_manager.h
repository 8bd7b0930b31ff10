// The store's in-app review service, as the game sees it: ask whether a
// review dialog may be shown now, then launch it with what the request
// handed back. A phone's store SDK would sit behind this interface; on the
// desktop a stand-in does (stand_in_review_store.h).
//
// Promises of every implementation:
// - Each call returns an operation at once and completes it later, exactly
//   once, on the main thread, never inside the call that made it. A caller
//   waits by checking is_done() each frame (an engine::task's wait_until).
// - An operation's error code is 0 for success. A request that succeeds
//   carries a review_info; a launch never does.
// - Whether the dialog is shown, and what the player does in it, is the
//   store's: a launch that succeeds says only that the flow ran to its end.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

namespace services {

// Error codes of the review flow's operations.
enum review_error : int {
  review_no_error = 0,
  review_store_not_found = 1,
  review_request_failed = 2,
  review_launch_failed = 3,
};

// What a successful request hands to the launch: leave to show the review
// dialog once. Only the service that issued it reads its contents.
struct review_info {
  std::uint64_t ticket = 0;
};

// One asynchronous step of the review flow. Read error() and info() only
// once is_done() is true.
class review_operation {
 public:
  bool is_done() const { return done_; }
  int error() const { return error_; }
  const review_info& info() const { return info_; }

  // For the service that runs the operation: completes it (once; later
  // calls are ignored).
  void complete(int error, review_info info = {}) {
    if (done_) return;
    done_ = true;
    error_ = error;
    info_ = info;
  }

 private:
  bool done_ = false;
  int error_ = review_no_error;
  review_info info_;
};

class review_manager {
 public:
  virtual ~review_manager() = default;
  // Asks the store for leave to show its review dialog.
  virtual std::shared_ptr<const review_operation> request_review_flow() = 0;
  // Shows the store's review dialog with what a successful request gave.
  virtual std::shared_ptr<const review_operation> launch_review_flow(const review_info& info) = 0;
};

}  // namespace services
