// The server's log lines: one per request, "METHOD PATH STATUS", with every
// byte that came from the client and could break, forge or garble a line
// written as \xNN.
#pragma once

#include <string>
#include <string_view>

namespace server {

// Control characters, space, backslash and non-ASCII bytes become \xNN.
std::string printable(std::string_view bytes);

// A request that was read whole; `path` is the decoded path.
std::string request_log_line(std::string_view method, std::string_view path, int status);

// A request that could not be read whole (malformed, too large, too slow):
// its method and target as far as they arrived, taken from the raw bytes.
// Each field is cut at a few hundred bytes so that one line stays short.
std::string unread_request_log_line(std::string_view raw, int status);

}  // namespace server
