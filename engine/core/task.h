// Tasks: code that waits without blocking the frame, written as C++20
// coroutines.
//
//   engine::task fetch() {
//     co_await engine::next_frame();
//     co_await engine::wait_seconds(0.25);              // game seconds
//     co_await engine::wait_until([&] { return done; }); // checked each frame
//     const auto ready = [op] { return op->is_done(); };
//     co_await engine::wait_until(ready);               // owns what it captured
//   }
//   world.start_task(owner, fetch());
//
// A condition that owns something (captures a shared_ptr, a string, ...)
// must be a named object, never a lambda written inside the co_await
// expression: GCC 12 destroys such a temporary twice, once at the wrong
// address, so the shared pointer it captured is released one time too many
// and the task reads freed memory later. wait_until refuses that form when
// it is compiled, so no task can be written so. A condition that captures
// only references has nothing to destroy and may be written in place; a
// function that is not a coroutine may return wait_until of a named lambda
// (as web_fetch::done does).
//
// A task runs at once up to its first wait, then resumes at the tasks step of
// a later frame (after update) on the main thread. A task belongs to an owner
// object: when the owner is freed, the task is dropped without resuming, so a
// task never touches a scene that is gone.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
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
// What wait_until takes: a named condition, or a temporary that has nothing
// to destroy (see the top of this file for why).
template <class Condition>
concept safe_wait_condition =
    std::is_lvalue_reference_v<Condition> ||
    std::is_trivially_destructible_v<std::remove_cvref_t<Condition>>;

// Checked once a frame, from the frame after the wait starts; a copy of the
// condition lives until the wait ends.
template <class Condition>
  requires safe_wait_condition<Condition>
wait_awaiter wait_until(Condition&& condition) {
  return {task_wait{task_wait::kind::condition, 0.0,
                    std::function<bool()>(std::forward<Condition>(condition))}};
}

}  // namespace engine
