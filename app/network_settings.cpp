/*
 * Works out the server address and certificate authority of a run in layers: empty defaults, then
 * the settings file, then the command-line options. The parser gathers bad lines as problems
 * instead of stopping, so one mistake does not lose the other settings, and network_settings_for
 * logs them.
 */
#include "app/network_settings.h"


#include "engine/core/file_reading.h"
#include "engine/core/log.h"

namespace pelmo_app {

namespace {

// Also drops a trailing \r, so files with Windows line ends work. The result is a view into the
// caller's text.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

read_network_settings parse_network_settings(std::string_view text) {
  read_network_settings out;
  std::size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = trimmed(text.substr(start, end - start));
    start = end + 1;
    ++number;
    if (line.empty() || line.front() == '#') continue;
    // Split at the first "=", so a value may hold more of them: "ca = a=b.pem" gives a=b.pem.
    const std::size_t equals = line.find('=');
    const std::string_view key = equals == std::string_view::npos ? line : trimmed(line.substr(0, equals));
    const std::string_view value = equals == std::string_view::npos ? "" : trimmed(line.substr(equals + 1));
    if (equals != std::string_view::npos && key == "server") out.settings.server_url = value;
    else if (equals != std::string_view::npos && key == "ca") out.settings.ca_file = value;
    else out.problems.push_back("line " + std::to_string(number) + ": \"" + engine::outside_text(line) + "\"");
  }
  return out;
}

network_settings network_settings_for(const options& o, const std::filesystem::path& data_dir) {
  network_settings s;
  const std::filesystem::path file = data_dir / network_settings_file;
  std::string why;
  std::error_code absent;
  if (!std::filesystem::exists(file, absent)) {
    // No settings file: the build's own addresses.
  } else if (const auto text = engine::read_whole_file(file, why); !text) {
    engine::log_error("settings: " + engine::outside_text(why) + "; the build's addresses are used");
  } else {
    read_network_settings r = parse_network_settings(*text);
    for (const std::string& p : r.problems)
      engine::log_error("settings: " + engine::outside_text(file.string()) + ": skipped " + p +
                        " (keys are server and ca)");
    s = std::move(r.settings);
  }
  // Presence counts, not content: an empty --server goes back to the build's address even when the
  // file names another.
  if (o.server) s.server_url = *o.server;
  if (o.ca_file) s.ca_file = *o.ca_file;
  return s;
}

}  // namespace pelmo_app
