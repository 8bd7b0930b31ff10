// The plain values of local notifications: channels, notifications and
// scheduled notifications. Times are UTC time points (system_clock, whose
// epoch is the Unix epoch), kept to the millisecond.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace services {

using utc_clock = std::chrono::system_clock;
using utc_time = std::chrono::time_point<utc_clock, std::chrono::milliseconds>;

enum class notification_importance { none, low, normal, high };

// "none", "low", "normal", "high", and back.
std::string_view importance_name(notification_importance i);
std::optional<notification_importance> parse_importance(std::string_view name);

// Where notifications go: the player can silence a channel as a whole.
struct notification_channel {
  std::string id;
  std::string name;
  notification_importance importance = notification_importance::normal;
  std::string description;

  bool operator==(const notification_channel&) const = default;
};

struct local_notification {
  std::string title;
  std::string text;
  std::string small_icon;
  std::string large_icon;
  int number = 0;  // shown beside the notification (a badge count)
  utc_time fire_time{};

  bool operator==(const local_notification&) const = default;
};

struct scheduled_notification {
  int id = 0;  // the service's own, unique among those it has scheduled
  std::string channel;
  local_notification notification;

  bool operator==(const scheduled_notification&) const = default;
};

}  // namespace services
