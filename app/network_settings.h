// Where the game finds the maker's web server for a run, and which
// certificate authority it trusts for it. The build names the server
// (PELMO_SERVER_URL) and the system's authorities are trusted; the file
// network.conf in the data folder may name others, and the options
// --server URL and --ca FILE win over both (docs/network.md).
//
//   # network.conf: one "key = value" a line
//   server = https://127.0.0.1:8443
//   ca = /home/me/.local/share/pelmo/server/ca.pem
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"

namespace pelmo_app {

struct network_settings {
  std::string server_url;  // empty: the build's
  std::string ca_file;     // empty: the system's authorities
};

struct read_network_settings {
  network_settings settings;
  std::vector<std::string> problems;  // lines that were not understood
};

// Reads the text of a settings file. Unknown keys and lines without "=" are
// reported and skipped; later lines win.
read_network_settings parse_network_settings(std::string_view text);

inline constexpr std::string_view network_settings_file = "network.conf";

// The file in the data folder (when there is one), then the options.
// Problems with the file are logged.
network_settings network_settings_for(const options& o, const std::filesystem::path& data_dir);

}  // namespace pelmo_app
