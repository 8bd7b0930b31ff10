// The pelmo-server program as scripts run it: started with options, its
// standard output and error read through pipes, stopped with a signal.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace pelmo_test {

inline const std::string server_program = PELMO_BINARY_DIR "/app/pelmo-server";

// A started pelmo-server (or another program) with its standard output and
// error in pipes.
class server_process {
 public:
  explicit server_process(std::vector<std::string> args,
                          const std::string& program = server_program) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
    if (failed) throw std::runtime_error("cannot start " + program);
  }
  ~server_process() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(err_);
  }

  // Reads standard output until a line starts with `prefix`, for up to 10 s.
  std::string wait_for_line(const std::string& prefix) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      for (std::size_t end; (end = out_text_.find('\n', scanned_)) != std::string::npos;) {
        std::string line = out_text_.substr(scanned_, end - scanned_);
        scanned_ = end + 1;
        if (line.rfind(prefix, 0) == 0) return line;
      }
      // Only the end of its output ends the wait early: a program slow to
      // start (a loaded machine, a sanitizer build) is given the whole 10 s.
      if (read_some(out_, out_text_, 100) == read_result::ended) break;
    }
    return {};
  }

  // Waits for the program to end (up to 10 s) and returns its exit status, or -1.
  int wait_exit() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        while (read_some(out_, out_text_, 0) == read_result::data) {
        }
        while (read_some(err_, err_text_, 0) == read_result::data) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      read_some(out_, out_text_, 20);
      read_some(err_, err_text_, 0);
    }
    return -1;
  }

  void signal(int number) { kill(pid_, number); }

  // The most memory the program has held so far, in KiB (0 once it ended).
  long peak_memory_kib() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
  }
  const std::string& out() const { return out_text_; }
  const std::string& err() const { return err_text_; }

 private:
  enum class read_result { data, nothing_yet, ended };
  static read_result read_some(int fd, std::string& into, int wait_ms) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, wait_ms);
    if (ready == 0 || (ready < 0 && errno == EINTR)) return read_result::nothing_yet;
    if (ready < 0) return read_result::ended;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return read_result::nothing_yet;
    if (n <= 0) return read_result::ended;
    into.append(buffer, static_cast<std::size_t>(n));
    return read_result::data;
  }

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string out_text_, err_text_;
  std::size_t scanned_ = 0;
};

}  // namespace pelmo_test
