// The stored text forms of the notification channels and the schedule
// (docs/services.md). One record a line, fields separated by a tab; inside
// a field a backslash is written "\\", a tab "\t", a line feed "\n" and a
// carriage return "\r", so any text round-trips.
//
//   channels:  ID  NAME  IMPORTANCE  DESCRIPTION
//   schedule:  a first line "next N" (the next id to give out), then
//              ID  NUMBER  FIRE_TIME  CHANNEL  TITLE  TEXT  SMALL_ICON  LARGE_ICON
//              with FIRE_TIME as "2026-12-24T09:00:30.000Z"
//
// Reading skips a line that does not fit its form and says which in
// `damaged`, so a hand-edited value loses only its broken lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/notify/notification_types.h"

namespace services {

std::string channels_text(const std::vector<notification_channel>& channels);
std::string schedule_text(const std::vector<scheduled_notification>& schedule, int next_id);

struct read_channels {
  std::vector<notification_channel> channels;
  std::vector<std::string> damaged;  // the lines skipped
};
struct read_schedule {
  std::vector<scheduled_notification> schedule;
  int next_id = 1;  // above every id read, whatever the text said
  std::vector<std::string> damaged;
};

read_channels parse_channels(std::string_view text);
read_schedule parse_schedule(std::string_view text);

}  // namespace services
