// The web server's command line: what `pelmo-server` is asked to do, read
// from its arguments with a message for every mistake.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "server/date_clock.h"

namespace server {

// What one client may cost the server. The defaults follow the usual limits
// of public static web servers; tests and benchmarks set their own.
struct server_limits {
  std::size_t max_header_bytes = 8192;  // request line and headers together
  // From the accepted connection through the TLS handshake to the end of the
  // first request's headers, however steadily the client trickles bytes.
  std::chrono::milliseconds header_timeout{10'000};
  // From the end of a reply to the end of the next request's headers.
  std::chrono::milliseconds idle_timeout{20'000};
  // For each piece of a reply (up to 16 KB) to be taken by the client.
  std::chrono::milliseconds reply_timeout{30'000};
  std::size_t max_connections = 16384;  // also kept below the open-file limit
  std::size_t max_connections_per_address = 128;
  unsigned threads = 0;  // 0: one per core the process may run on
};

struct server_options {
  std::string host = "127.0.0.1";
  int port = 8443;  // 0: any free port
  std::filesystem::path cert_file;
  std::filesystem::path key_file;
  std::filesystem::path content_dir;
  clock_settings clock;
  server_limits limits;
};

struct parsed_options {
  std::optional<server_options> options;  // empty on a mistake or on --help
  std::string message;                    // the mistake, or the usage for --help
  bool help = false;
};

// `args` excludes the program name.
parsed_options parse_server_options(std::span<const std::string_view> args);

std::string server_usage();

}  // namespace server
