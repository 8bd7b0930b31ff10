/*
 * Keeps notifications sorted by fire time, mirrors them and the channels to the preference store,
 * and hands due ones to the display. The constructor reads both lists back, each change writes the
 * whole list it touched, and poll_async() delivers what has come due. A channel must be known
 * before send() can name it. Delivery relies on the sort order, since it stops at the first entry
 * that is not yet due.
 */
#include "services/notify/notification_service.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "services/notify/schedule_text.h"
#include "services/notify/utc_text.h"

namespace services {

namespace {

void report_damage(std::string_view key, const std::vector<std::string>& damaged) {
  for (const std::string& line : damaged)
    engine::log_error("notifications: skipped a damaged line of " + std::string(key) + ": " + line);
}

}  // namespace

notification_service::notification_service(engine::preference_store& store, notification_display& display,
                                           clock_source clock)
    : store_(store), display_(display), clock_(std::move(clock)) {
  read_channels c = parse_channels(store_.get_text(channels_key, ""));
  report_damage(channels_key, c.damaged);
  channels_ = std::move(c.channels);
  read_schedule s = parse_schedule(store_.get_text(schedule_key, ""));
  report_damage(schedule_key, s.damaged);
  schedule_ = std::move(s.schedule);
  // Delivery and the search in send() both need ascending fire times, so the stored order is not
  // relied on. The stable sort keeps equal times as they were stored.
  std::stable_sort(schedule_.begin(), schedule_.end(), [](const auto& a, const auto& b) {
    return a.notification.fire_time < b.notification.fire_time;
  });
  next_id_ = s.next_id;
}

// Rounds down to whole milliseconds, so the result is never ahead of the clock: 12.3459 s becomes
// 12.345 s.
utc_time notification_service::now() const { return std::chrono::floor<std::chrono::milliseconds>(clock_()); }

void notification_service::register_channel(const notification_channel& channel) {
  const auto it = std::find_if(channels_.begin(), channels_.end(),
                               [&](const notification_channel& c) { return c.id == channel.id; });
  // Replaced in place, so notifications already scheduled on this channel follow its new settings
  // when they come due.
  if (it != channels_.end()) *it = channel;
  else channels_.push_back(channel);
  save_channels();
}

std::optional<int> notification_service::send(const local_notification& n, std::string_view channel_id) {
  const bool known = std::any_of(channels_.begin(), channels_.end(),
                                 [&](const notification_channel& c) { return c.id == channel_id; });
  if (!known) {
    engine::log_error("notifications: no channel \"" + std::string(channel_id) + "\"; \"" + n.title +
                      "\" was not scheduled");
    return std::nullopt;
  }
  const int id = next_id_;
  // Goes back to 1 after the largest int, because signed overflow is undefined.
  next_id_ = next_id_ < std::numeric_limits<int>::max() ? next_id_ + 1 : 1;
  scheduled_notification s{id, std::string(channel_id), n};
  // After every one due at the same time, so that equal times keep their order.
  const auto at = std::upper_bound(schedule_.begin(), schedule_.end(), s, [](const auto& a, const auto& b) {
    return a.notification.fire_time < b.notification.fire_time;
  });
  // With fire times 10, 20, 20, 30, a new 20 goes in at index 3.
  schedule_.insert(at, std::move(s));
  save_schedule();
  return id;
}

void notification_service::cancel_all_scheduled() {
  schedule_.clear();
  save_schedule();
}

void notification_service::cancel_all_displayed() { display_.withdraw_all(); }

void notification_service::cancel_all() {
  cancel_all_scheduled();
  cancel_all_displayed();
}

void notification_service::deliver_due() {
  const utc_time t = now();
  std::size_t due = 0;
  while (due < schedule_.size() && schedule_[due].notification.fire_time <= t) ++due;
  // Leaves before the save below, so a frame with nothing due writes nothing to the store.
  if (due == 0) return;
  // The due entries are the front of the list: for fire times 10, 20, 30 at time 20, due is 2, as
  // an equal time counts. They are copied out before the erase removes them.
  std::vector<scheduled_notification> fired(schedule_.begin(), schedule_.begin() + due);
  schedule_.erase(schedule_.begin(), schedule_.begin() + due);
  // Dropped from the store first: a crash while showing must not show it twice.
  save_schedule();
  for (const scheduled_notification& s : fired) {
    // Looked up at delivery, so the importance in force now decides. The log line is written even
    // when the channel is silenced or gone.
    const auto channel = std::find_if(channels_.begin(), channels_.end(),
                                      [&](const notification_channel& c) { return c.id == s.channel; });
    engine::log_info("notification " + std::to_string(s.notification.number) + " (" + s.channel +
                     "): " + s.notification.title + ": " + s.notification.text);
    if (channel == channels_.end() || channel->importance == notification_importance::none)
      continue;  // a silenced channel shows nothing
    display_.show({s.id, *channel, s.notification});
  }
}

void notification_service::poll_async(engine::world&) {
  deliver_due();
  display_.poll();
}

void notification_service::save_channels() {
  // The flush is tried only if the text was set. On failure the list in memory stays in use, and
  // the next save writes it whole again.
  if (!store_.set_text(channels_key, channels_text(channels_)) || !store_.flush())
    engine::log_error("notifications: the channels were not stored");
}

void notification_service::save_schedule() {
  // The next id is stored with the entries, so numbering carries on even after the schedule has
  // been emptied.
  if (!store_.set_text(schedule_key, schedule_text(schedule_, next_id_)) || !store_.flush())
    engine::log_error("notifications: the schedule was not stored");
}

}  // namespace services
