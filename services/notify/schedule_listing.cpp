/*
 * Turns each scheduled notification into one readable line and writes the lines in the order the
 * service keeps them.
 */
#include "services/notify/schedule_listing.h"

#include "services/notify/utc_text.h"

namespace services {

namespace {

// The backslash is escaped too, so that a title holding a backslash and an n can't be mistaken for
// one holding a line break.
std::string quoted_field(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out + '"';
}

}  // namespace

std::string schedule_line(const scheduled_notification& s) {
  const local_notification& n = s.notification;
  return std::to_string(n.number) + ' ' + format_utc_seconds(n.fire_time) + ' ' + s.channel + ' ' +
         quoted_field(n.title) + ' ' + quoted_field(n.text);
}

void print_schedule(const notification_service& service, std::ostream& out) {
  for (const scheduled_notification& s : service.schedule()) out << schedule_line(s) << '\n';
}

}  // namespace services
