// `LocalPushNotification`: the reminder notifications.
// The game's door to the local notification service (the world's
// services::notification_service): channels and scheduled reminders. A
// world without that service logs each call as an error and goes on, so a
// build without notifications still plays. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class world;
}

namespace pelmo {

class LocalPushNotification {
 public:
  // A channel of high importance; every other option of a channel is off.
  static void RegisterChannel(engine::world& w, const std::string& cannelId, const std::string& title,
                              const std::string& description);
  // Cancels every scheduled notification, then takes down every one shown.
  static void AllClear(engine::world& w);
  // One notification `elapsedTime` seconds from now, numbered `badgeCount`.
  static void AddSchedule(engine::world& w, const std::string& title, const std::string& message,
                          std::int32_t badgeCount, std::int32_t elapsedTime, const std::string& cannelId);

 private:
  static void SetAndroidNotification(engine::world& w, const std::string& title, const std::string& message,
                                     std::int32_t badgeCount, std::int32_t elapsedTime,
                                     const std::string& cannelId);
};

}  // namespace pelmo
