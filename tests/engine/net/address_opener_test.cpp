/*
 * Checks which web addresses the opener accepts, what it logs when it refuses one, and how an
 * accepted address reaches an external program. The first two tests use an opener that only
 * records, so nothing is launched; the later ones start a small shell script that reports the
 * arguments it was given. Refusals are read back from the engine's shared log, and taking the
 * lines also empties it. Each test therefore drains the log before it acts, or leftovers from an
 * earlier test would upset the exact line counts.
 */
#include "engine/net/address_opener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/system_address_opener.h"

namespace {

using namespace std::chrono_literals;

struct address_case {
  std::string address;
  bool opened;
};

const std::vector<address_case> address_cases = {
    {"https://example.com/a", true},
    {"http://example.com", true},
    {"HTTPS://Example.com/Store?id=jp.pelmo&hl=ja#top", true},
    {"https://play.google.com/store/apps/details?id=com.example.app", true},
    {"https://127.0.0.1:8443/app/pelmo.txt", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"http://a b", false},
    {"https://x\n", false},
    {"https://x\r", false},
    {"https://x\t/", false},
    {std::string("https://x\0y", 11), false},
    {"https://x/\x7f", false},
    {"https://ex\xc3\xa4mple.com/", false},
    {" https://example.com", false},
    {"https://", false},
    {"https:///etc/passwd", false},
    {"http:example.com", false},
    {"https:/example.com", false},
    {"ftp://example.com/", false},
    {"mailto:someone@example.com", false},
    {"intent://scan/#Intent;scheme=zxing;end", false},
    {"--help", false},
    {"", false},
};

TEST(address_opener, opens_only_plain_web_addresses_and_logs_each_refusal) {
  engine::set_log_echo(false);
  engine::take_log_lines();
  engine::recording_address_opener opener;
  std::vector<std::string> expected_opened;
  std::size_t refusals = 0;
  for (const address_case& c : address_cases) {
    // The predicate and the opener must agree on each address. Only open() may log: both are
    // called for a refused address, yet one line per refusal is expected below.
    EXPECT_EQ(engine::is_openable_address(c.address), c.opened) << c.address;
    EXPECT_EQ(opener.open(c.address), c.opened) << c.address;
    if (c.opened) {
      expected_opened.push_back(c.address);
    } else {
      ++refusals;
    }
  }
  EXPECT_EQ(opener.opened(), expected_opened);

  const auto lines = engine::take_log_lines();
  ASSERT_EQ(lines.size(), refusals);
  for (const auto& line : lines) {
    EXPECT_EQ(line.level, engine::log_level::error);
    EXPECT_EQ(line.text.find_first_of("\n\r\t"), std::string::npos) << line.text;
  }
  EXPECT_NE(lines[3].text.find("https://x\\x0a"), std::string::npos) << lines[3].text;
}

// Each refusal says why, with the address written so that it cannot break
// the log line.
TEST(address_opener, a_refusal_says_why) {
  engine::set_log_echo(false);
  engine::take_log_lines();
  engine::recording_address_opener opener;
  // The texts are compared whole, so they also fix which reason wins. "\r\n" is reported as a line
  // end although both bytes are control characters too, and a tab gets the general control
  // character reason. Control bytes are written as \x and two hex digits, while UTF-8 letters stay
  // readable in the log.
  const std::pair<std::string, std::string> cases[] = {
      {"https://x\n", "not opening \"https://x\\x0a\": it holds a line end"},
      {"https://store.example/pelmo\r\n", "not opening \"https://store.example/pelmo\\x0d\\x0a\": it holds a line end"},
      {"file:///etc/passwd", "not opening \"file:///etc/passwd\": only http and https addresses are opened"},
      {"https://", "not opening \"https://\": it names no host"},
      {"http://a b", "not opening \"http://a b\": it holds a space"},
      {"https://x\t/", "not opening \"https://x\\x09/\": it holds a control character"},
      {"https://ex\xc3\xa4mple.com/", "not opening \"https://exämple.com/\": it holds a character that is not plain ASCII"},
  };
  for (const auto& [address, logged] : cases) {
    EXPECT_FALSE(opener.open(address));
    // Taking the lines inside the loop leaves the log empty for the next address, so a count of 1
    // belongs to this refusal alone.
    const auto lines = engine::take_log_lines();
    ASSERT_EQ(lines.size(), 1u) << address;
    EXPECT_EQ(lines[0].text, logged);
  }
}

// A stand-in for xdg-open that writes its argument count and arguments to a file.
struct fake_handler : ::testing::Test {
  std::filesystem::path dir;
  std::filesystem::path script, report;

  void SetUp() override {
    engine::set_log_echo(false);
    engine::take_log_lines();
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer; afterwards
    // the string holds the name of the new folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmo-open-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    script = dir / "fake-xdg-open";
    report = dir / "report";
    // The script prints its argument count, then each argument on its own line. It writes to
    // report.part and renames that at the end, so once the report exists it is complete and a
    // reader never sees half of it. The temporary stream closes at the end of the statement, which
    // puts the whole script on disk before it is run.
    std::ofstream(script) << "#!/bin/sh\n"
                             "printf '%s\\n' \"$#\" \"$@\" > '"
                          << report.string()
                          << ".part'\n"
                             "mv '"
                          << report.string() << ".part' '" << report.string() << "'\n";
    // A newly written file has no execute permission, and without it the script could not be
    // started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Polls every 10 ms for up to 10 s, so the tests need not assume that the handler has finished
  // when open() returns. On a timeout the result is empty, which fails the caller's comparison.
  std::string wait_for_report() {
    for (auto deadline = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(10ms)) {
      if (std::filesystem::exists(report)) {
        std::ifstream in(report);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
      }
    }
    return {};
  }
};

TEST_F(fake_handler, hands_the_address_over_as_one_argument_without_a_shell) {
  const std::string marker = (dir / "shell-ran").string();
  // If a shell parsed this address, the $(...) part would run touch and create the marker file.
  // ${IFS} stands where a space would be, since an address with a real space is refused before any
  // program starts.
  const std::string address = "https://example.com/a?b=1&c=$(touch${IFS}" + marker + ");d=`id`|x";
  ASSERT_TRUE(engine::is_openable_address(address));
  engine::system_address_opener opener(script.string());
  EXPECT_TRUE(opener.open(address));
  // The leading 1 is the argument count: the address arrived unsplit and with nothing beside it.
  // The second line shows that no character was expanded or quoted on the way.
  EXPECT_EQ(wait_for_report(), "1\n" + address + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(fake_handler, refused_addresses_never_start_the_handler) {
  engine::system_address_opener opener(script.string());
  EXPECT_FALSE(opener.open("file:///etc/passwd"));
  EXPECT_FALSE(opener.open("https://x\n"));
  // A handler started by mistake would need a moment to write its report, so looking at once would
  // prove nothing.
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(std::filesystem::exists(report));
}

// The address itself is acceptable here, so the false result and the single log line come from the
// failed start and not from a refusal.
TEST_F(fake_handler, a_missing_handler_is_logged_not_thrown) {
  engine::system_address_opener opener((dir / "no-such-program").string());
  EXPECT_FALSE(opener.open("https://example.com/"));
  const auto lines = engine::take_log_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("cannot start"), std::string::npos) << lines[0].text;
}

}  // namespace
