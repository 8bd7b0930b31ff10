// The UTC text form of fire times.
#include <gtest/gtest.h>

#include "services/notify/utc_text.h"

namespace {

using namespace std::chrono;

TEST(utc_text, round_trips_to_the_millisecond) {
  // Adds 9 h, 30 s and 125 ms to midnight of 24 December, giving 09:00:30.125; the fraction is
  // there to tell the two text forms apart.
  const services::utc_time t =
      services::utc_time{sys_days{2026y / December / 24}.time_since_epoch() + 9h + 30s + 125ms};
  EXPECT_EQ(services::format_utc_millis(t), "2026-12-24T09:00:30.125Z");
  EXPECT_EQ(services::format_utc_seconds(t), "2026-12-24T09:00:30Z");
  EXPECT_EQ(services::parse_utc("2026-12-24T09:00:30.125Z"), t);
  // Text without a fraction means the whole second, so the result is 125 ms short of t.
  EXPECT_EQ(services::parse_utc("2026-12-24T09:00:30Z"), t - 125ms);
  EXPECT_EQ(services::parse_utc("1970-01-01T00:00:00Z"), services::utc_time{});
}

TEST(utc_text, refuses_anything_else) {
  // Each text but the empty one is close to valid: 2026 has no leap day, and a fraction must have
  // three digits after a point.
  for (const char* text : {"", "2026-12-24 09:00:30Z", "2026-12-24T09:00:30", "2026-12-24T09:00:30+09:00",
                           "2026-02-29T00:00:00Z", "2026-13-01T00:00:00Z", "2026-12-24T24:00:00Z",
                           "2026-12-24T09:60:00Z", "2026-12-24T09:00:30.12Z", "2026-12-24T09:00:30,125Z",
                           "+026-12-24T09:00:30Z"})
    EXPECT_FALSE(services::parse_utc(text)) << text;
  EXPECT_TRUE(services::parse_utc("2028-02-29T00:00:00Z")) << "a leap day";
}

}  // namespace
