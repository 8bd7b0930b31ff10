#include "server/log_queue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct pipe_ends {
  int read = -1, write = -1;
  pipe_ends() {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    read = fds[0];
    write = fds[1];
  }
  ~pipe_ends() {
    close(read);
    close(write);
  }
  std::string read_all() {  // until the writer side is quiet
    std::string text;
    fcntl(read, F_SETFL, O_NONBLOCK);
    char chunk[65536];
    for (int idle = 0; idle < 20;) {
      const ssize_t n = ::read(read, chunk, sizeof chunk);
      if (n > 0) {
        text.append(chunk, static_cast<std::size_t>(n));
        idle = 0;
      } else {
        ++idle;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return text;
  }
};

TEST(log_queue, a_log_nobody_reads_drops_lines_instead_of_holding_up_the_writer) {
  pipe_ends p;
  server::log_queue log(p.write, 64 * 1024);
  // Far more than the pipe and the queue hold; every push returns at once.
  const std::string padding(90, 'x');
  for (int i = 0; i < 20000; ++i) log.push("GET /date.php 200 " + std::to_string(i) + padding);
  EXPECT_GT(log.dropped(), 0u);

  // Once read again, the kept lines come whole and in order, and the
  // reports of lost lines account for every line pushed.
  std::string text;
  std::thread reader([&] { text = p.read_all(); });
  EXPECT_TRUE(log.finish(std::chrono::seconds(5)));
  reader.join();
  std::istringstream lines(text);
  const std::regex kept_line("GET /date\\.php 200 (\\d+)" + padding);
  const std::regex report(R"(\((\d+) log lines dropped: the log was not read\))");
  std::size_t kept = 0, reported = 0;
  long last = -1;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, kept_line)) {
      EXPECT_GT(std::stol(m[1]), last) << line;
      last = std::stol(m[1]);
      ++kept;
    } else if (std::regex_match(line, m, report)) {
      reported += std::stoul(m[1]);
    } else {
      ADD_FAILURE() << "not a whole line: " << line.substr(0, 40);
    }
  }
  EXPECT_GT(kept, 0u);
  EXPECT_EQ(reported, log.dropped());
  EXPECT_EQ(kept + reported, 20000u);
}

TEST(log_queue, finish_gives_up_on_a_reader_that_never_reads) {
  pipe_ends p;
  auto log = std::make_unique<server::log_queue>(p.write, 1 << 20);
  for (int i = 0; i < 2000; ++i) log->push(std::string(100, 'y'));  // more than a pipe holds
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(log->finish(std::chrono::milliseconds(200)));
  log.reset();  // and the queue can go while its writer is still stuck
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  p.read_all();  // unsticks the writer, which then ends on its own
}

}  // namespace
