// The automation's `notifications` command: the schedule, one line per
// scheduled notification (schedule_listing.h). Header-only, so that the
// service's library does not depend on the automation's.
#pragma once

#include "engine/testing/automation.h"
#include "services/notify/notification_service.h"
#include "services/notify/schedule_listing.h"

namespace services {

inline void add_notify_commands(engine::automation& a, notification_service& notifications) {
  a.add_command("notifications", [&notifications](std::string_view args, std::ostream& out) {
    if (!args.empty()) throw engine::command_error("usage: notifications");
    print_schedule(notifications, out);
  });
}

}  // namespace services
