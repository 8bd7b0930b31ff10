/*
 * Walks the arguments once from left to right, filling a server_options that starts with its
 * defaults, and returns at the first mistake. Required options are checked after the loop, so the
 * order of the arguments is free. A result carries either options or a message, not both.
 */
#include "server/server_options.h"

#include <charconv>

namespace server {
namespace {

std::optional<int> parse_port(std::string_view text) {
  int port = -1;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, port);
  // The end check rejects "80x", and the range check rejects 65536; a number too large for an int
  // already fails through ec.
  if (text.empty() || ec != std::errc{} || ptr != end || port < 0 || port > 65535) {
    return std::nullopt;
  }
  return port;
}

parsed_options mistake(std::string text) {
  return {std::nullopt, std::move(text) + "\n" + server_usage(), false};
}

}  // namespace

std::string server_usage() {
  return "usage: pelmo-server --cert FILE --key FILE --content DIR [--host ADDRESS]\n"
         "                    [--port N] [--now \"YYYY-MM-DD HH:MM:SS\"] [--frozen]\n";
}

parsed_options parse_server_options(std::span<const std::string_view> args) {
  server_options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    // Takes effect where it stands: an unknown option to its left is reported first, while
    // anything to its right is not looked at.
    if (name == "--help" || name == "-h") return {std::nullopt, server_usage(), true};
    if (name == "--frozen") {
      o.clock.frozen = true;
      continue;
    }
    const bool takes_value = name == "--port" || name == "--host" || name == "--cert" ||
                             name == "--key" || name == "--content" || name == "--now";
    // Refusing unknown names here lets the last else below stand for --content.
    if (!takes_value) return mistake("unknown option: " + std::string(name));
    if (i + 1 >= args.size()) return mistake(std::string(name) + " needs a value");
    // Steps past the value so that the loop resumes after it. The value is taken as it stands:
    // "--host --frozen" sets the host to "--frozen" and freezes nothing. A repeated option keeps
    // its last value.
    const std::string_view value = args[++i];
    if (name == "--port") {
      const auto port = parse_port(value);
      if (!port) {
        return mistake("--port must be a number from 0 to 65535, not \"" + std::string(value) +
                       "\"");
      }
      o.port = *port;
    } else if (name == "--now") {
      // An empty value fails in the parser, as it does for --port, so these two branches can come
      // before the general check for empty values.
      o.clock.start = parse_clock_time(value);
      if (!o.clock.start) {
        return mistake("--now must be a date and time \"YYYY-MM-DD HH:MM:SS\", not \"" +
                       std::string(value) + "\"");
      }
    } else if (value.empty()) {
      return mistake(std::string(name) + " needs a value");
    } else if (name == "--host") {
      o.host = value;
    } else if (name == "--cert") {
      o.cert_file = value;
    } else if (name == "--key") {
      o.key_file = value;
    } else {
      o.content_dir = value;
    }
  }
  if (o.cert_file.empty()) return mistake("--cert is required");
  if (o.key_file.empty()) return mistake("--key is required");
  if (o.content_dir.empty()) return mistake("--content is required");
  return {std::move(o), {}, false};
}

}  // namespace server
