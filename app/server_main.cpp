// pelmo-server: the maker's web server (date service and promotion files)
// over TLS. Prints "listening on PORT" once it serves, one line per request,
// and stops cleanly on SIGTERM or SIGINT.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "server/server_options.h"
#include "server/web_server.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const server::parsed_options parsed = server::parse_server_options(args);
  if (parsed.help) {
    std::fputs(parsed.message.c_str(), stdout);
    return 0;
  }
  if (!parsed.options) {
    std::fprintf(stderr, "pelmo-server: %s", parsed.message.c_str());
    return 2;
  }

  // Blocked before any thread starts, so that only sigwait below sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  server::web_server web(*parsed.options, [](std::string_view line) {
    // Flushed at once: scripts read these lines through a pipe.
    std::fprintf(stdout, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stdout);
  });
  if (const std::string problem = web.start(); !problem.empty()) {
    std::fprintf(stderr, "pelmo-server: %s\n", problem.c_str());
    return 1;
  }
  std::printf("listening on %d\n", web.port());
  std::fflush(stdout);

  int received = 0;
  sigwait(&stop_signals, &received);
  web.stop();
  std::printf("stopped on %s\n", received == SIGINT ? "SIGINT" : "SIGTERM");
  std::fflush(stdout);
  return 0;
}
