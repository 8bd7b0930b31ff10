/*
 * Starts a program with its standard streams redirected and collects what it prints and how it
 * ends. run_program serves one-shot runs: it feeds the whole script while draining both outputs,
 * then reaps the child. live_game keeps its pipe ends open instead, so a test can send a line,
 * wait for the answer and kill the process between two commands. Both learn the end from
 * exit_code_of, which reaps the child and so is good for one call per process.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace app_test {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string game_binary() { return std::string(PELMO_BINARY_DIR) + "/app/pelmo"; }

std::string fresh_data_dir(const std::string& tag) {
  auto d = std::filesystem::temp_directory_path() /
           ("pelmo-app-" + std::to_string(::getpid()) + "-" + tag);
  // Only clears the path and does not create it, so the game meets a missing directory as on a
  // first start. The process id in the name keeps test programs running side by side apart.
  std::filesystem::remove_all(d);
  return d.string();
}

namespace {
// The copies on 0, 1 and 2 survive the exec, while the callers' descriptors are close-on-exec and
// vanish. Otherwise the child would hold the write end of its own input and never see it end.
int spawn_program(std::vector<std::string> all, int in_fd, int out_fd, int err_fd) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in_fd, 0);
  posix_spawn_file_actions_adddup2(&fa, out_fd, 1);
  posix_spawn_file_actions_adddup2(&fa, err_fd, 2);
  std::vector<char*> argv;
  // argv points into the strings of `all`, which must stay unchanged until the spawn call returns.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // posix_spawn returns the error number itself, so the message is made from rc and not from
  // errno.
  if (rc != 0) throw std::runtime_error("cannot start " + all[0] + ": " + std::strerror(rc));
  return pid;
}

int spawn(const std::vector<std::string>& args, int in_fd, int out_fd, int err_fd) {
  std::vector<std::string> all{game_binary()};
  all.insert(all.end(), args.begin(), args.end());
  return spawn_program(std::move(all), in_fd, out_fd, err_fd);
}

std::string read_all(int fd) {
  std::string s;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
  return s;
}

int exit_code_of(int pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Death by a signal is reported the way a shell does: SIGKILL, signal 9, gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}
}  // namespace

run_result run_game(const std::vector<std::string>& args, const std::string& script) {
  std::vector<std::string> all{game_binary()};
  all.insert(all.end(), args.begin(), args.end());
  return run_program(all, script);
}

run_result run_program(const std::vector<std::string>& program_and_args, const std::string& script) {
  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC))
    throw std::runtime_error("pipe failed");
  const int pid = spawn_program(program_and_args, in[0], out[1], err[1]);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // A pipe holds a limited amount. If one thread wrote the whole script before reading, a child
  // blocked on a full output pipe would stop reading, and both would wait forever. Closing the
  // write end afterwards gives the child its end of input.
  std::thread writer([&] {
    std::size_t done = 0;
    while (done < script.size()) {
      const ssize_t n = ::write(in[1], script.data() + done, script.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(in[1]);
  });
  run_result r;
  // Standard error is drained at the same time as standard output, for the same reason. Each read
  // ends once the child's write ends are closed, as this process has already closed its own.
  std::thread err_reader([&] { r.err = read_all(err[0]); });
  r.out = read_all(out[0]);
  err_reader.join();
  writer.join();
  ::close(out[0]);
  ::close(err[0]);
  r.exit_code = exit_code_of(pid);
  return r;
}

live_game::live_game(const std::vector<std::string>& args) {
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC)) throw std::runtime_error("pipe failed");
  // Nothing reads a live game's standard error, so it is discarded; a pipe could fill and stall
  // the game.
  const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_ = spawn(args, in[0], out[1], devnull);
  ::close(devnull);
  ::close(in[0]);
  ::close(out[1]);
  in_ = in[1];
  out_ = out[0];
}

live_game::~live_game() {
  if (in_ >= 0) ::close(in_);
  if (out_ >= 0) ::close(out_);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    exit_code_of(pid_);
  }
}

void live_game::send(const std::string& line) {
  const std::string l = line + "\n";
  if (::write(in_, l.data(), l.size()) != static_cast<ssize_t>(l.size()))
    throw std::runtime_error("cannot write to the game");
}

std::string live_game::read_line() {
  while (true) {
    const std::size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      // One read may bring several answers or part of one. What follows the line break stays in
      // buffer_ for the next call.
      buffer_.erase(0, nl + 1);
      return line;
    }
    char buf[1024];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return {};
    buffer_.append(buf, static_cast<std::size_t>(n));
  }
}

void live_game::kill_hard() {
  ::kill(pid_, SIGKILL);
}

int live_game::wait() {
  const int code = exit_code_of(pid_);
  // Once reaped, the process id may be given to another process, so it is forgotten here and the
  // destructor neither kills nor waits for it.
  pid_ = -1;
  return code;
}

}  // namespace app_test
