// The stand-in for a phone's local notification service: channels and a
// schedule of notifications, kept in the preference store under
// "notify.channels" and "notify.schedule" (text forms in schedule_text.h),
// so they survive restarts.
//
// While the game runs, each notification whose fire time has come is
// logged and shown on the display once (the desktop's notifications, or
// nothing headless; nothing either for a channel of importance none), then
// leaves the schedule. A notification that fell due
// while the game was not running is shown at the next start.
//
// Every change is written to the store at once. The clock is injectable so
// that tests can move time. Add it to the world's systems to have due
// notifications delivered at the network step of each frame; without a
// world (`pelmo --notifications`) it only reads and lists. Main thread
// only; the store and the display must outlive it.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "services/notify/notification_display.h"
#include "services/notify/notification_types.h"

namespace services {

using clock_source = std::function<utc_clock::time_point()>;

inline constexpr std::string_view channels_key = "notify.channels";
inline constexpr std::string_view schedule_key = "notify.schedule";

class notification_service final : public engine::world_system {
 public:
  // Reads the channels and the schedule from `store` (which should be open).
  notification_service(engine::preference_store& store, notification_display& display,
                       clock_source clock = [] { return utc_clock::now(); });

  // Adds the channel, or replaces the one with its id.
  void register_channel(const notification_channel& channel);
  // Schedules the notification on the channel; its fire time is kept to the
  // millisecond. The id it was given, or nothing (logged) when no channel
  // has that id.
  std::optional<int> send(const local_notification& n, std::string_view channel_id);
  void cancel_all_scheduled();
  // Takes down the notifications already shown.
  void cancel_all_displayed();
  void cancel_all();

  // Soonest first; equal times in the order they were scheduled.
  std::vector<scheduled_notification> schedule() const { return schedule_; }
  std::vector<notification_channel> channels() const { return channels_; }
  utc_time now() const;

  // Logs and shows every notification that is due, once, and drops it.
  void deliver_due();
  void poll_async(engine::world&) override;
  // Reminders fall due while the game is in the background too.
  void paused_frame(engine::world& w) override { poll_async(w); }

 private:
  void save_channels();
  void save_schedule();

  engine::preference_store& store_;
  notification_display& display_;
  clock_source clock_;
  std::vector<notification_channel> channels_;
  std::vector<scheduled_notification> schedule_;
  int next_id_ = 1;
};

}  // namespace services
