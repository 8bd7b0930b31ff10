/*
 * Passes channel, clearing and scheduling calls on to the notification service. Each call looks
 * the service up afresh through `service_of`, so nothing is kept here between calls. `AddSchedule`
 * is the public entry, and `SetAndroidNotification` builds the notification.
 */
#include "game/menu/reminder_notifications.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/notify/notification_service.h"

namespace pelmo {

namespace {

// Gives nullptr after logging, so callers need only test the pointer; `what` puts the operation's
// name in the message.
services::notification_service* service_of(engine::world& w, const char* what) {
  auto* s = w.service<services::notification_service>();
  if (!s) engine::log_error(std::string("notifications: this run has no notification service (") + what + ")");
  return s;
}

}  // namespace

void LocalPushNotification::RegisterChannel(engine::world& w, const std::string& cannelId,
                                            const std::string& title, const std::string& description) {
  if (auto* s = service_of(w, "RegisterChannel"))
    s->register_channel({cannelId, title, services::notification_importance::high, description});
}

void LocalPushNotification::AllClear(engine::world& w) {
  if (auto* s = service_of(w, "AllClear")) {
    s->cancel_all_scheduled();
    s->cancel_all_displayed();
  }
}

void LocalPushNotification::AddSchedule(engine::world& w, const std::string& title, const std::string& message,
                                        std::int32_t badgeCount, std::int32_t elapsedTime,
                                        const std::string& cannelId) {
  SetAndroidNotification(w, title, message, badgeCount, elapsedTime, cannelId);
}

void LocalPushNotification::SetAndroidNotification(engine::world& w, const std::string& title,
                                                   const std::string& message, std::int32_t badgeCount,
                                                   std::int32_t elapsedTime, const std::string& cannelId) {
  // Logs under the public method's name, so the message matches the call the game made.
  auto* s = service_of(w, "AddSchedule");
  if (!s) return;
  services::local_notification n;
  n.title = title;
  n.text = message;
  n.small_icon = "icon_0";
  n.large_icon = "icon_1";
  n.number = badgeCount;
  // The delay counts from the service's own clock: 3600 gives one hour after `now()`, and 0 gives
  // that very moment.
  n.fire_time = s->now() + std::chrono::seconds(elapsedTime);
  s->send(n, cannelId);  // the id it gives is not needed
}

}  // namespace pelmo
