// The web server's command line: what `pelmo-server` is asked to do, read
// from its arguments with a message for every mistake.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "server/date_clock.h"

namespace server {

struct server_options {
  std::string host = "127.0.0.1";
  int port = 8443;  // 0: any free port
  std::filesystem::path cert_file;
  std::filesystem::path key_file;
  std::filesystem::path content_dir;
  clock_settings clock;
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
