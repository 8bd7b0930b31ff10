/*
 * Builds log lines by cutting each client field to a limit and then escaping it. Spaces inside a
 * field are escaped too, so the two that separate the three parts are the only ones in a line.
 */
#include "server/request_log.h"

#include <cstdio>

namespace server {
namespace {

constexpr std::size_t longest_field = 256;

std::string printable_field(std::string_view bytes) {
  // The cut counts raw bytes, before escaping, so no escape is split; a field takes at most 4 *
  // 256 + 3 = 1027 characters.
  if (bytes.size() <= longest_field) return printable(bytes);
  return printable(bytes.substr(0, longest_field)) + "...";
}

}  // namespace

std::string printable(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Escaping the backslash keeps the output unambiguous: a client that sends the four characters
    // \x0a is logged as \x5cx0a.
    if (byte < 0x21 || byte > 0x7e || c == '\\') {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string request_log_line(std::string_view method, std::string_view path, int status) {
  return printable_field(method) + " " + printable_field(path) + " " + std::to_string(status);
}

std::string unread_request_log_line(std::string_view raw, int status) {
  // Only the request line counts; what follows its end is headers.
  if (const auto end = raw.find_first_of("\r\n"); end != std::string_view::npos) {
    raw = raw.substr(0, end);
  }
  const auto space = raw.find(' ');
  // Without a space, npos makes substr take everything, so the whole text counts as the method and
  // the target is logged as "-".
  const std::string_view method = raw.substr(0, space);
  std::string_view target = space == std::string_view::npos ? "" : raw.substr(space + 1);
  target = target.substr(0, target.find(' '));
  return printable_field(method.empty() ? "-" : method) + " " +
         printable_field(target.empty() ? "-" : target) + " " + std::to_string(status);
}

}  // namespace server
