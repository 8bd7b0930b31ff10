/*
 * Checks the server's UTC+9 time, first as text parsed and formatted again, then as a clock that
 * tells the time. The clock tests build a date_clock on two hand-moved time sources, so hours pass
 * without waiting and each source can be moved apart from the other. Between them they cover a
 * clock that follows the system time, one that runs on from a chosen start, and one that is
 * frozen.
 */
#include "server/date_clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono;

struct parse_case {
  const char* text;
  const char* formatted;  // null: must be refused
};

// Names each case by its text in test listings.
void PrintTo(const parse_case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class clock_text : public ::testing::TestWithParam<parse_case> {};

TEST_P(clock_text, parses_real_times_and_refuses_the_rest) {
  const parse_case c = GetParam();
  const std::optional<server::utc9_time> t = server::parse_clock_time(c.text);
  // Return here, since a refused text leaves no value to format below.
  if (!c.formatted) {
    EXPECT_FALSE(t.has_value()) << c.text;
    return;
  }
  ASSERT_TRUE(t.has_value()) << c.text;
  EXPECT_EQ(server::format_clock_time(*t), c.formatted);
}

// The accepted rows go in with dashes and come out with slashes; year 0999 also shows that the
// leading zero is kept.
INSTANTIATE_TEST_SUITE_P(
    cases, clock_text,
    ::testing::Values(parse_case{"2026-12-23 18:00:00", "2026/12/23 18:00:00"},
                      parse_case{"2028-02-29 23:59:59", "2028/02/29 23:59:59"},
                      parse_case{"0999-01-01 00:00:00", "0999/01/01 00:00:00"},
                      parse_case{"2026-02-29 12:00:00", nullptr},  // not a leap year
                      parse_case{"2026-13-01 12:00:00", nullptr},
                      parse_case{"2026-04-31 12:00:00", nullptr},
                      parse_case{"2026-12-23 24:00:00", nullptr},
                      parse_case{"2026-12-23 18:60:00", nullptr},
                      parse_case{"2026-12-23 18:00:60", nullptr},
                      parse_case{"2026/12/23 18:00:00", nullptr},
                      parse_case{"2026-12-23T18:00:00", nullptr},
                      parse_case{"2026-12-23 18:00", nullptr},
                      parse_case{"2026-12-23 18:00:00 ", nullptr},
                      parse_case{"2026-1a-23 18:00:00", nullptr},
                      parse_case{"+026-12-23 18:00:00", nullptr},
                      parse_case{"", nullptr}));

// Hand-moved system and steady clocks.
struct fake_time {
  system_clock::time_point system = sys_days{2026y / 12 / 23} + 9h;  // 18:00 in UTC+9
  steady_clock::time_point steady{};

  // The clock reads both fields through this object's address, so the fake_time must stay in place
  // for as long as the clock is used.
  server::date_clock make(server::clock_settings settings) {
    return server::date_clock(
        settings, [this] { return system; }, [this] { return steady; });
  }
};

TEST(date_clock, follows_the_system_clock_moved_to_utc9) {
  fake_time t;
  const auto clock = t.make({});
  EXPECT_EQ(clock.now_text(), "2026/12/23 18:00:00");
  // 18:00:00 plus 6 h 1 s is 00:00:01 on the 24th, while in UTC it is still 15:00:01 on the 23rd.
  t.system += 6h + 1s;  // the date turns over in UTC+9, not in UTC
  EXPECT_EQ(clock.now_text(), "2026/12/24 00:00:01");
}

TEST(date_clock, a_chosen_start_runs_in_real_time_whatever_the_system_clock_does) {
  fake_time t;
  const auto clock = t.make({server::parse_clock_time("2026-12-31 23:59:58"), false});
  EXPECT_EQ(clock.now_text(), "2026/12/31 23:59:58");
  // 58 s + 1.5 s = 59.5 s, shown as 59: the fraction is cut, not rounded. It is still kept, and
  // the next second reaches 60.5 s, which rolls over into the new year.
  t.steady += 1500ms;
  t.system -= 48h;  // someone sets the machine's clock back
  EXPECT_EQ(clock.now_text(), "2026/12/31 23:59:59");
  t.steady += 1s;
  EXPECT_EQ(clock.now_text(), "2027/01/01 00:00:00");
}

TEST(date_clock, frozen_stands_still_at_its_start) {
  fake_time t;
  const auto chosen = t.make({server::parse_clock_time("2026-12-23 17:59:59"), true});
  // With no start given, the clock freezes at the system time of its making, 18:00:00.
  const auto at_launch = t.make({std::nullopt, true});
  t.steady += 10h;
  t.system += 10h;
  EXPECT_EQ(chosen.now_text(), "2026/12/23 17:59:59");
  EXPECT_EQ(at_launch.now_text(), "2026/12/23 18:00:00");
}

}  // namespace
