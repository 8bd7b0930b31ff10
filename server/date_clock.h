// The maker's clock: the date and time that the web server tells the game,
// as a wall time in UTC+9 (the zone in which the daily bonus turns over).
// It follows the system clock, or starts at a chosen wall time and then runs
// in real time, or stands still. Safe to read from any thread: after
// construction nothing in it changes.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// A wall time of the UTC+9 zone, to the second.
using utc9_time = std::chrono::local_seconds;

struct clock_settings {
  std::optional<utc9_time> start;  // empty: follow the system clock
  bool frozen = false;             // stand still at the start time
};

// Reads "YYYY-MM-DD HH:MM:SS"; empty when malformed or not a real date.
std::optional<utc9_time> parse_clock_time(std::string_view text);

// Writes the form the game reads: "YYYY/MM/DD HH:MM:SS".
std::string format_clock_time(utc9_time time);

class date_clock {
 public:
  using system_source = std::function<std::chrono::system_clock::time_point()>;
  using steady_source = std::function<std::chrono::steady_clock::time_point()>;

  // The sources are read at construction and at every now(); tests pass
  // their own to move time by hand.
  explicit date_clock(clock_settings settings,
                      system_source system_now = std::chrono::system_clock::now,
                      steady_source steady_now = std::chrono::steady_clock::now);

  utc9_time now() const;
  std::string now_text() const { return format_clock_time(now()); }

 private:
  clock_settings settings_;
  system_source system_now_;
  steady_source steady_now_;
  utc9_time started_at_;
  std::chrono::steady_clock::time_point steady_start_;
};

}  // namespace server
