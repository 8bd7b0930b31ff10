// The desktop display where there is no session bus: the notification is
// only logged, and the failure is said once.
#include <algorithm>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "fake_notification_server.h"
#include "services/notify/desktop_display.h"

namespace {

// Unsets an environment variable for the length of a scope and puts its old value back at the end.
class saved_env {
 public:
  explicit saved_env(const char* name) : name_(name) {
    // The value is copied before the variable is unset, because the pointer from getenv may not
    // outlive a change to the environment.
    if (const char* v = std::getenv(name)) value_ = v;
    unsetenv(name);
  }
  ~saved_env() {
    if (value_) setenv(name_, value_->c_str(), 1);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> value_;
};

// Polls the display until it reports something or `wait` has passed.
std::vector<engine::log_line> reports(services::desktop_display& d,
                                      std::chrono::milliseconds wait = std::chrono::seconds(2)) {
  // One poll for every 10 ms of the wait: 200 for the usual two seconds, 20 for 200 ms. It returns
  // with the first lines found and does not wait for later ones, so an empty result always takes
  // the whole wait.
  for (auto i = wait.count() / 10; i > 0; --i) {
    d.poll();
    auto lines = engine::take_log_lines();
    if (!lines.empty()) return lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

TEST(desktop_display, without_a_session_bus_says_so_once) {
  engine::set_log_echo(false);
  engine::take_log_lines();
  // Both are cleared because a session bus can also be found through the runtime folder. They are
  // declared before the display, so the display is destroyed before the variables come back.
  saved_env bus("DBUS_SESSION_BUS_ADDRESS"), runtime("XDG_RUNTIME_DIR");
  ASSERT_FALSE(services::session_bus_known());
  services::desktop_display d;
  services::displayed_notification n;
  n.notification.title = "Pelmo";
  d.show(n);
  const auto first = reports(d);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].level, engine::log_level::error);
  EXPECT_EQ(first[0].text,
            "notifications: no session bus for desktop notifications; due notifications are only logged");
  // The failure has been reported by now, so neither a second notification nor a withdrawal may
  // add another line. The full 200 ms go by to show it.
  d.show(n);
  d.withdraw_all();
  EXPECT_TRUE(reports(d, std::chrono::milliseconds(200)).empty());
}

TEST(desktop_display, shows_and_takes_down_notifications_over_the_session_bus) {
  engine::set_log_echo(false);
  engine::take_log_lines();
  // Must come before the display, which finds the bus through the address that this puts in the
  // environment. It is also destroyed after the display.
  notify_test::fake_notification_server server;
  ASSERT_TRUE(server.running()) << "no private session bus (is dbus-daemon installed?)";
  services::desktop_display d("Pelmo");
  services::displayed_notification n;
  n.channel = {"rerud1", "rerud", services::notification_importance::high, "bonus"};
  n.notification = {"ペルモ", "ボーナスコインが配布されました!", "icon_0", "icon_1", 1, {}};
  d.show(n);
  // Only the importance and the text change for the second notification; the high one is expected
  // to arrive as urgency 1, this one as urgency 0.
  n.channel.importance = services::notification_importance::low;
  n.notification.text = "久しぶりに遊びませんか?";
  d.show(n);
  // The calls are received on the server's own thread, so the test has to wait for them.
  const auto got = server.wait_for_notifications(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].app_name, "Pelmo");
  EXPECT_EQ(got[0].summary, "ペルモ");
  EXPECT_EQ(got[0].body, "ボーナスコインが配布されました!");
  EXPECT_EQ(got[0].icon, "icon_0");
  EXPECT_EQ(got[0].urgency, 1) << "normal";
  EXPECT_EQ(got[1].urgency, 0) << "low";
  d.withdraw_all();
  auto closes = server.wait_for_closes(2);
  // The order of the closes does not matter, only that both ids, 1 and 2 as the server gave them
  // out, are closed.
  std::sort(closes.begin(), closes.end());
  EXPECT_EQ(closes, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_TRUE(reports(d, std::chrono::milliseconds(100)).empty()) << "nothing went wrong";
}

}  // namespace
