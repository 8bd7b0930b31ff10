#include "server/log_queue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

  // Once read again, the lines come in order, whole, with the count of the lost.
  std::string text;
  std::thread reader([&] { text = p.read_all(); });
  EXPECT_TRUE(log.finish(std::chrono::seconds(5)));
  reader.join();
  std::istringstream lines(text);
  std::vector<std::string> kept;
  for (std::string line; std::getline(lines, line);) kept.push_back(line);
  ASSERT_GE(kept.size(), 2u);
  EXPECT_EQ(kept.front(), "GET /date.php 200 0" + padding);
  EXPECT_EQ(kept.back(),
            "(" + std::to_string(log.dropped()) + " log lines dropped: the log was not read)");
  for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
    EXPECT_EQ(kept[i], "GET /date.php 200 " + std::to_string(i) + padding);
  }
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
