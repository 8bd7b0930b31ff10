// The pelmo-server program as scripts run it: started with options, read
// for its port, stopped with a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/server/test_pki.h"
#include "tests/server/test_site.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::string program = PELMO_BINARY_DIR "/app/pelmo-server";

// A started pelmo-server with its standard output and error in pipes.
class server_process {
 public:
  explicit server_process(std::vector<std::string> args) {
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
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      for (std::size_t end; (end = out_text_.find('\n', scanned_)) != std::string::npos;) {
        std::string line = out_text_.substr(scanned_, end - scanned_);
        scanned_ = end + 1;
        if (line.rfind(prefix, 0) == 0) return line;
      }
      if (!read_some(out_, out_text_, 100)) break;
    }
    return {};
  }

  // Waits for the program to end (up to 10 s) and returns its exit status, or -1.
  int wait_exit() {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        while (read_some(out_, out_text_, 0)) {
        }
        while (read_some(err_, err_text_, 0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      read_some(out_, out_text_, 20);
      read_some(err_, err_text_, 0);
    }
    return -1;
  }

  void signal(int number) { kill(pid_, number); }
  const std::string& out() const { return out_text_; }
  const std::string& err() const { return err_text_; }

 private:
  // False at end of file or when nothing came within the wait.
  static bool read_some(int fd, std::string& into, int wait_ms) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string out_text_, err_text_;
  std::size_t scanned_ = 0;
};

struct server_main_fixture : ::testing::Test {
  const pelmo_test::test_pki& pki = pelmo_test::shared_pki();
  pelmo_test::content_folder folder;

  std::vector<std::string> args(std::vector<std::string> more) const {
    std::vector<std::string> a = {"--port",    "0",
                                  "--cert",    pki.server_cert.string(),
                                  "--key",     pki.server_key.string(),
                                  "--content", folder.content.string()};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }
};

TEST_F(server_main_fixture, prints_its_port_serves_logs_and_stops_cleanly_on_a_signal) {
  for (const int stop_signal : {SIGTERM, SIGINT}) {
    server_process p(args({"--now", "2026-12-23 18:00:00", "--frozen"}));
    const std::string listening = p.wait_for_line("listening on ");
    ASSERT_FALSE(listening.empty()) << p.err();
    const int port = std::stoi(listening.substr(13));

    const auto date = pelmo_test::verified_client(port, "localhost")->Get("/date.php");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->body, "2026/12/23 18:00:00");
    EXPECT_EQ(p.wait_for_line("GET "), "GET /date.php 200");

    p.signal(stop_signal);
    EXPECT_EQ(p.wait_exit(), 0) << p.err();
    EXPECT_NE(p.out().find(stop_signal == SIGTERM ? "stopped on SIGTERM" : "stopped on SIGINT"),
              std::string::npos)
        << p.out();
  }
}

TEST_F(server_main_fixture, bad_options_and_unusable_files_end_with_a_message) {
  struct bad_case {
    std::vector<std::string> args;
    const char* message_part;
  };
  const std::vector<bad_case> cases = {
      {args({"--bogus"}), "unknown option: --bogus"},
      {args({"--now", "2026-12-23"}), "--now must be"},
      {{"--port", "0", "--key", pki.server_key.string()}, "--cert is required"},
      {args({"--cert", (pki.dir / "absent.pem").string()}), "cannot read the certificate"},
      {args({"--key", pki.other_key.string()}), "not a valid PEM pair"},
  };
  for (const bad_case& c : cases) {
    server_process p(c.args);
    EXPECT_NE(p.wait_exit(), 0) << c.message_part;
    EXPECT_NE(p.err().find(c.message_part), std::string::npos) << p.err();
    EXPECT_EQ(p.out().find("listening on"), std::string::npos);
  }
}

}  // namespace
