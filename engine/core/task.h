// Tasks: code that waits without blocking the frame, written as C++20
// coroutines.
//
//   engine::task fetch() {
//     co_await engine::next_frame();
//     co_await engine::wait_seconds(0.25);              // game seconds
//     co_await engine::wait_until([&] { return done; }); // checked each frame
//   }
//   world.start_task(owner, fetch());
//
// A task runs at once up to its first wait, then resumes at the tasks step of
// a later frame (after update) on the main thread. A task belongs to an owner
// object: when the owner is freed, the task is dropped without resuming, so a
// task never touches a scene that is gone.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct task_wait {
  enum class kind { none, frame, seconds, condition } what = kind::none;
  double seconds = 0.0;
  std::function<bool()> condition;
};

class task {
 public:
  struct promise_type {
    task_wait wait;
    task get_return_object() {
      return task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::exception_ptr error;
  };
  using handle_type = std::coroutine_handle<promise_type>;

  task() = default;
  explicit task(handle_type h) : h_(h) {}
  task(task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  task& operator=(task&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~task() { reset(); }
  handle_type release() { return std::exchange(h_, {}); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  handle_type h_;
};

struct wait_awaiter {
  task_wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(task::handle_type h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

inline wait_awaiter next_frame() { return {task_wait{task_wait::kind::frame, 0.0, {}}}; }
inline wait_awaiter wait_seconds(double game_seconds) {
  return {task_wait{task_wait::kind::seconds, game_seconds, {}}};
}
inline wait_awaiter wait_until(std::function<bool()> condition) {
  return {task_wait{task_wait::kind::condition, 0.0, std::move(condition)}};
}

}  // namespace engine
