// The schedule: kept across restarts, cleared, delivered when due, listed.
#include <sstream>

#include "engine/testing/test_runtime.h"
#include "notify_world.h"
#include "services/notify/notify_commands.h"
#include "services/notify/schedule_listing.h"
#include "services/notify/schedule_text.h"

namespace {

using notify_test::notify_world;
using namespace std::chrono_literals;
using strings = std::vector<std::string>;

// The clock starts at 08:59:30.2504, and reminder() rounds it down to .250 before adding its
// seconds, so 30 s from the start is 09:00:00.250.
class schedule : public notify_world {};

TEST_F(schedule, survives_a_restart_exactly) {
  register_bonus_channel();
  // Tabs, line breaks and backslashes are what the stored text uses for fields, lines and escapes,
  // so these names check that they are escaped on the way out and read back intact.
  service->register_channel({"odd\tid", "tab\tand\nbreak \\ slash", services::notification_importance::low, ""});
  ASSERT_TRUE(service->send(reminder("ペルモ", "ボーナスコインが配布されました!", 1, 30s), "rerud1"));
  ASSERT_TRUE(service->send(reminder("Quote \"q\"", "line\nbreak\ttab \\", 2, 86430s), "odd\tid"));
  const auto channels = service->channels();
  const auto before = service->schedule();
  ASSERT_EQ(before.size(), 2u);

  restart();
  EXPECT_EQ(service->channels(), channels);
  // The times can be compared exactly because reminder() gives whole milliseconds, which is as
  // fine as the stored times go.
  EXPECT_EQ(service->schedule(), before);
  // Ids go on from where they were.
  EXPECT_EQ(service->send(reminder("Pelmo", "again", 3, 60s), "rerud1"), before.back().id + 1);
}

TEST_F(schedule, cancel_all_clears_it_for_good_and_takes_down_what_was_shown) {
  register_bonus_channel();
  service->send(reminder("Pelmo", "a", 1, 30s), "rerud1");
  service->send(reminder("Pelmo", "b", 2, 60s), "rerud1");
  service->cancel_all();
  EXPECT_TRUE(service->schedule().empty());
  // The display is told once to take everything down, however many notifications were scheduled.
  EXPECT_EQ(display.withdrawals, 1);
  // The restart reads the store again, so the empty schedule below shows that the clearing was
  // written and not just done in memory.
  restart();
  EXPECT_TRUE(service->schedule().empty());
  EXPECT_EQ(service->channels().size(), 1u) << "channels stay";

  service->send(reminder("Pelmo", "c", 1, 30s), "rerud1");
  service->cancel_all_scheduled();
  EXPECT_TRUE(service->schedule().empty());
  EXPECT_EQ(display.withdrawals, 1) << "only the schedule";
}

TEST_F(schedule, due_notifications_show_once_in_order) {
  register_bonus_channel();
  // The latest goes in first, so an order of delivery that merely followed the sending would fail.
  service->send(reminder("Pelmo", "later", 2, 60s), "rerud1");
  service->send(reminder("Pelmo", "first", 1, 30s), "rerud1");
  service->send(reminder("Pelmo", "same time, sent after", 3, 30s), "rerud1");
  engine::take_log_lines();

  clock += 29s;
  service->deliver_due();
  EXPECT_TRUE(display.shown.empty());
  // The clock now reads 09:00:00.2504 and the two were due at 09:00:00.250, so they are 0.4 ms
  // past. A second earlier they were not due.
  clock += 1s;
  service->deliver_due();
  // The second call must find nothing, since delivering takes a notification off the schedule.
  service->deliver_due();
  ASSERT_EQ(display.shown.size(), 2u);
  EXPECT_EQ(display.shown[0].notification.text, "first");
  // Of two due at the same moment, the one sent first shows first.
  EXPECT_EQ(display.shown[1].notification.text, "same time, sent after");
  EXPECT_EQ(display.shown[0].channel.importance, services::notification_importance::high);
  const auto lines = engine::take_log_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "notification 1 (rerud1): Pelmo: first");

  // A restart does not bring them back; the one still to come stays.
  restart();
  service->deliver_due();
  EXPECT_EQ(display.shown.size(), 2u);
  ASSERT_EQ(service->schedule().size(), 1u);
  EXPECT_EQ(service->schedule()[0].notification.text, "later");
  // One that fell due while the game was closed shows at the next start.
  clock += 1h;
  // The hour added to the clock passes the remaining notification's time while nothing is
  // delivered. The new service has to find it in the store and show it late, not drop it.
  restart();
  service->deliver_due();
  ASSERT_EQ(display.shown.size(), 3u);
  EXPECT_TRUE(service->schedule().empty());
}

TEST_F(schedule, a_silenced_channel_shows_nothing_but_the_log_line) {
  service->register_channel({"quiet", "quiet", services::notification_importance::none, ""});
  service->send(reminder("Pelmo", "shh", 1, 1s), "quiet");
  engine::take_log_lines();
  clock += 1s;
  // A channel of importance none still uses up its notification: it leaves the schedule and is
  // logged, but never reaches the display.
  service->deliver_due();
  EXPECT_TRUE(display.shown.empty());
  EXPECT_TRUE(service->schedule().empty());
  EXPECT_EQ(engine::take_log_lines().size(), 1u);
}

TEST_F(schedule, a_notification_for_no_channel_is_refused) {
  engine::take_log_lines();
  // The channel was never registered, so the notification is turned away when it is sent, with one
  // error in the log and nothing stored.
  EXPECT_FALSE(service->send(reminder("Pelmo", "lost", 1, 30s), "rerud1"));
  EXPECT_TRUE(service->schedule().empty());
  const auto lines = engine::take_log_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, engine::log_level::error);
}

TEST_F(schedule, damaged_stored_lines_are_skipped_and_the_rest_kept) {
  register_bonus_channel();
  service->send(reminder("Pelmo", "kept", 1, 30s), "rerud1");
  const std::string good = store.get_text(services::schedule_key, "");
  // Three bad lines follow the good one: a time that cannot be read, too few fields, and an escape
  // that does not exist. Each must be dropped by itself without taking the good line with it.
  ASSERT_TRUE(store.set_text(services::schedule_key,
                             good + "7\t2\tnot a time\trerud1\tPelmo\tbroken\ticon_0\ticon_1\n"
                                    "only\tthree\tfields\n"
                                    "8\t2\t2026-12-24T09:00:00.000Z\trerud1\tbad \\q escape\tx\ti\tj\n"));
  ASSERT_TRUE(store.set_text(services::channels_key, "rerud1\trerud\tloud\tbonus\n"));
  engine::take_log_lines();
  restart();
  // The notification is kept although its channel's line was dropped as well, so loading does not
  // check the schedule against the channels.
  ASSERT_EQ(service->schedule().size(), 1u);
  EXPECT_EQ(service->schedule()[0].notification.text, "kept");
  EXPECT_TRUE(service->channels().empty()) << "an unknown importance";
  // One line for each thing dropped: three from the schedule and one from the channels.
  EXPECT_EQ(engine::take_log_lines().size(), 4u);
}

TEST_F(schedule, lists_one_line_per_notification_soonest_first) {
  register_bonus_channel();
  // 864030 s are ten days and 30 s, which gives 3 January at 09:00:00. It is sent first and must
  // be listed last.
  service->send(reminder("ペルモ", "久しぶりに遊びませんか?", 4, 864030s), "rerud1");
  service->send(reminder("Pelmo", "Bonus coins have been distributed!", 1, 30s), "rerud1");
  service->send(reminder("Say \"hi\"", "two\nlines \\", 2, 86430s), "rerud1");
  // The leading number is the one given to reminder(), and the quarter second is left off the
  // time. Quotes, line breaks and backslashes are escaped so that each notification stays on one
  // line; other text is printed as it is.
  const strings expected = {
      R"(1 2026-12-24T09:00:00Z rerud1 "Pelmo" "Bonus coins have been distributed!")",
      R"(2 2026-12-25T09:00:00Z rerud1 "Say \"hi\"" "two\nlines \\")",
      R"(4 2027-01-03T09:00:00Z rerud1 "ペルモ" "久しぶりに遊びませんか?")",
  };
  std::ostringstream printed;
  services::print_schedule(*service, printed);
  std::string all;
  for (const auto& line : expected) all += line + "\n";
  EXPECT_EQ(printed.str(), all);

  // The automation's command prints the same.
  engine::testing::test_runtime rt;
  engine::automation script(rt.start());
  services::add_notify_commands(script, *service);
  std::ostringstream answered;
  script.run_line("notifications", answered);
  EXPECT_EQ(answered.str(), all);
  // The command takes no arguments, and an extra one is an error rather than being ignored.
  EXPECT_THROW(script.run_line("notifications now", answered), engine::command_error);
}

}  // namespace
