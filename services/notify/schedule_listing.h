// The schedule as people read it, for `pelmo --notifications` and the
// automation's `notifications` command: one line per scheduled
// notification, soonest first,
//
//   NUMBER DUE CHANNEL "TITLE" "TEXT"
//   1 2026-12-24T09:00:30Z rerud1 "Pelmo" "Bonus coins have been distributed!"
//
// DUE is the fire time in UTC to the second. Inside the quotes a quote is
// written \", a backslash \\ and a line break \n, so each notification
// stays on one line.
#pragma once

#include <ostream>
#include <string>

#include "services/notify/notification_service.h"

namespace services {

std::string schedule_line(const scheduled_notification& s);
void print_schedule(const notification_service& service, std::ostream& out);

}  // namespace services
