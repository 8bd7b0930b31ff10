/*
 * Runs the option parser on argument lists held in memory, with no program started. A result
 * carries either filled options or a message, plus a flag that tells a request for help from a
 * mistake. The helpers supply the three options that have no default, so each case shows just what
 * it adds or leaves out.
 */
#include "server/server_options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Taking a vector lets a test pass a braced list. The views point at string literals, which
// outlive every call.
server::parsed_options parse(std::vector<std::string_view> args) {
  return server::parse_server_options(args);
}

const std::vector<std::string_view> required = {"--cert", "c.pem",     "--key",
                                                "k.pem",  "--content", "site"};

std::vector<std::string_view> with_required(std::vector<std::string_view> more) {
  std::vector<std::string_view> args = required;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(server_options, defaults_and_every_option) {
  const auto plain = parse(required);
  ASSERT_TRUE(plain.options) << plain.message;
  EXPECT_EQ(plain.options->host, "127.0.0.1");
  EXPECT_EQ(plain.options->port, 8443);
  // Without --now the start time stays unset, which is different from holding some default time.
  EXPECT_FALSE(plain.options->clock.start);
  EXPECT_FALSE(plain.options->clock.frozen);

  const auto full = parse(
      with_required({"--port", "0", "--host", "::1", "--now", "2026-12-23 18:00:00", "--frozen"}));
  ASSERT_TRUE(full.options) << full.message;
  EXPECT_EQ(full.options->port, 0);
  EXPECT_EQ(full.options->host, "::1");
  EXPECT_EQ(full.options->cert_file, "c.pem");
  EXPECT_EQ(full.options->key_file, "k.pem");
  EXPECT_EQ(full.options->content_dir, "site");
  ASSERT_TRUE(full.options->clock.start);
  // The time is given with dashes but formatted with slashes, so this compares the parsed moment
  // and not the text that was typed.
  EXPECT_EQ(server::format_clock_time(*full.options->clock.start), "2026/12/23 18:00:00");
  EXPECT_TRUE(full.options->clock.frozen);
}

struct bad_case {
  std::vector<std::string_view> args;
  const char* message_part;
};

TEST(server_options, mistakes_are_refused_with_a_message_that_names_them) {
  // 65536 is one more than the largest port, 65535, and "80x" starts with a number but must not be
  // read as 80. A --port at the very end has no value to take. "2026-02-30 10:00:00" has the right
  // shape but names a day that does not exist.
  const std::vector<bad_case> cases = {
      {with_required({"--port", "65536"}), "--port"},
      {with_required({"--port", "-1"}), "--port"},
      {with_required({"--port", "80x"}), "--port"},
      {with_required({"--port", ""}), "--port"},
      {with_required({"--port"}), "--port needs a value"},
      {with_required({"--now", "2026-02-30 10:00:00"}), "--now"},
      {with_required({"--now", "tomorrow"}), "--now"},
      {with_required({"--verbose"}), "unknown option: --verbose"},
      {with_required({"--host", ""}), "--host needs a value"},
      {{"--key", "k.pem", "--content", "site"}, "--cert is required"},
      {{"--cert", "c.pem", "--content", "site"}, "--key is required"},
      {{"--cert", "c.pem", "--key", "k.pem"}, "--content is required"},
  };
  for (const bad_case& c : cases) {
    const auto parsed = parse(c.args);
    EXPECT_FALSE(parsed.options) << c.message_part;
    // A mistake also prints the usage, so this flag is what separates it from --help.
    EXPECT_FALSE(parsed.help);
    EXPECT_NE(parsed.message.find(c.message_part), std::string::npos) << parsed.message;
    EXPECT_NE(parsed.message.find("usage:"), std::string::npos);
  }
}

TEST(server_options, help_asks_for_the_usage) {
  // Help is given without the required options, so their absence must not be reported first.
  const auto parsed = parse({"--help"});
  EXPECT_TRUE(parsed.help);
  EXPECT_FALSE(parsed.options);
  EXPECT_NE(parsed.message.find("--content DIR"), std::string::npos);
}

}  // namespace
