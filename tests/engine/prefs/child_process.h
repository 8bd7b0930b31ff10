// Runs a function in a forked child process, for tests that must kill a
// process or drop its privileges. The child hands back a trivially copyable
// result through a pipe; a child that dies first hands back nothing.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <type_traits>

namespace prefs_test {

template <class Result>
struct child_outcome {
  int status = 0;  // as from waitpid
  std::optional<Result> result;

  bool killed_by(int signal) const { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }
};

// The parent must hold no open database across the fork.
template <class Result, class Function>
child_outcome<Result> run_in_child(Function&& body) {
  static_assert(std::is_trivially_copyable_v<Result>);
  int ends[2];
  if (pipe(ends) != 0) std::abort();
  const pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    close(ends[0]);
    const Result r = body();
    const bool sent = write(ends[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    _exit(sent ? 0 : 1);  // no atexit handlers or test framework teardown in the child
  }
  close(ends[1]);
  child_outcome<Result> out;
  Result r;
  if (read(ends[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) out.result = r;
  close(ends[0]);
  waitpid(pid, &out.status, 0);
  return out;
}

}  // namespace prefs_test
