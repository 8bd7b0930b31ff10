// pelmo-server: the maker's web server (date service and promotion files)
// over TLS. Prints "listening on PORT" once it serves, one line per request,
// and stops cleanly on SIGTERM or SIGINT, at once, whatever its clients do.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "server/log_queue.h"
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

  // A log reader that goes away must not end the server: writes to it fail.
  signal(SIGPIPE, SIG_IGN);
  // Blocked before any thread starts, so that only sigwait below sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  // Every line on standard output goes through one queue, in order; a
  // reader that stops reading loses lines but never stalls the server.
  server::log_queue out(STDOUT_FILENO);
  server::web_server web(*parsed.options, [&out](std::string_view line) { out.push(line); });
  if (const std::string problem = web.start(); !problem.empty()) {
    std::fprintf(stderr, "pelmo-server: %s\n", problem.c_str());
    return 1;
  }
  out.push("listening on " + std::to_string(web.port()));

  int received = 0;
  sigwait(&stop_signals, &received);
  web.stop();
  out.push(received == SIGINT ? "stopped on SIGINT" : "stopped on SIGTERM");
  out.finish(std::chrono::milliseconds(500));
  return 0;
}
