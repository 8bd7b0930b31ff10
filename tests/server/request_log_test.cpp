/*
 * Compares log lines built by two functions with exact text: one takes a method, path and status,
 * the other takes the raw bytes of a request that could not be read. No server is involved, so the
 * cases pin down the escaping, the dash for a missing path and the length limits alone.
 */
#include "server/request_log.h"

#include <gtest/gtest.h>

namespace {

TEST(request_log, every_client_byte_that_could_break_a_line_is_escaped) {
  struct log_case {
    std::string line, expected;
  };
  const log_case cases[] = {
      {server::request_log_line("GET", "/date.php", 200), "GET /date.php 200"},
      {server::request_log_line("G\033E\007T", "/a b\\c\n", 404),
       "G\\x1bE\\x07T /a\\x20b\\x5cc\\x0a 404"},
      {server::request_log_line("GET", "/\xe3\x81\x82", 404), "GET /\\xe3\\x81\\x82 404"},
      // A request that could not be read: its line as far as it came.
      {server::unread_request_log_line("G\033E\007T /date.php HTTP/1.1\r\nHost: x\r\n\r\n", 400),
       "G\\x1bE\\x07T /date.php 400"},
      {server::unread_request_log_line("GET /date.php HTTP/1.1\r\nX-Forged: GET / 200", 408),
       "GET /date.php 408"},
      {server::unread_request_log_line("AAAA", 431), "AAAA - 431"},
      {server::unread_request_log_line(std::string(1, '\0'), 400), "\\x00 - 400"},
  };
  for (const log_case& c : cases) EXPECT_EQ(c.line, c.expected);
}

TEST(request_log, a_huge_request_line_gives_a_short_log_line) {
  const std::string line = server::unread_request_log_line(std::string(1 << 20, 'A'), 431);
  EXPECT_LT(line.size(), 300u);
  // The twelve characters compared are the cut mark, the dash and the status, so shortening must
  // not lose the ending.
  EXPECT_EQ(line.substr(line.size() - 12), "AAA... - 431");
  // Escaping turns each \x01 byte into four characters, so 8000 bytes would grow to 32000 without
  // a limit.
  EXPECT_LT(server::request_log_line("GET", std::string(8000, '\x01'), 404).size(), 1100u);
}

}  // namespace
