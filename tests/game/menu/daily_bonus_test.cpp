// The daily bonus and its reminders against the maker's real server on
// loopback: the bonus day turns over at 18:00 of the server's clock, the
// first check on a device shows nothing, and a failed check changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <httplib.h>

#include <thread>

#include "engine/core/log.h"
#include "game/data/coin_balance.h"
#include "game/menu/daily_bonus.h"
#include "game/menu/service_time.h"
#include "menu_world.h"
#include "services/notify/utc_text.h"

namespace {

using menu_test::menu_world;
using pelmo::LOGIN_TYPE;

// An accepted text is formatted again and compared, so a field read into the wrong place shows up.
// Slashes go with a space and dashes with a space or a T; mixed separators, a zone, missing
// seconds, single digits and impossible dates such as 29 February 2027 are refused. A fraction of
// .25 comes back as .250.
TEST(service_time, reads_the_servers_form_and_iso_8601_without_a_zone) {
  struct parse_case {
    const char* text;
    const char* read_as;  // nullptr: refused
  };
  const parse_case cases[] = {
      {"2026/12/23 18:00:00", "2026/12/23 18:00:00"},
      {"2026/12/23 18:00:00\n", "2026/12/23 18:00:00"},
      {"2026-12-23T18:00:00", "2026/12/23 18:00:00"},
      {"2026-12-23 07:05:09", "2026/12/23 07:05:09"},
      {"2026-12-23T18:00:00.25", "2026/12/23 18:00:00.250"},
      {"2028/02/29 23:59:59", "2028/02/29 23:59:59"},
      {"2026-12-23T18:00:00Z", nullptr},
      {"2026-12-23T18:00:00+09:00", nullptr},
      {"2026/12/23T18:00:00", nullptr},
      {"2026/12-23 18:00:00", nullptr},
      {"2026/12/23", nullptr},
      {"2026/12/23 18:00", nullptr},
      {"2027/02/29 12:00:00", nullptr},
      {"2026/12/23 24:00:00", nullptr},
      {"2026/12/23 18:60:00", nullptr},
      {"2026/1/5 6:00:00", nullptr},
      {"<html>not found</html>", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto t = pelmo::parse_service_time(c.text);
    if (c.read_as) {
      ASSERT_TRUE(t);
      EXPECT_EQ(pelmo::format_service_time(*t), c.read_as);
    } else {
      EXPECT_FALSE(t);
    }
  }
}

// A menu visit: loads the game's menu and waits for its web requests.
struct bonus_menu : menu_world {
  // Uses the game's own scenes in place of the fixtures, since the tests need the real menu with
  // its bonus panel and buttons.
  explicit bonus_menu(const std::string& tag, std::string language = "en")
      : menu_world(tag, std::move(language), engine::testing::game_paths()) {}

  // Returns after the date check has been answered or has failed, so callers can look at the
  // result directly. An ASSERT here leaves just this method: the test is marked as failed but
  // carries on after the call.
  void visit() {
    ASSERT_TRUE(load("saisyo"));
    ASSERT_TRUE(outside.settle(rt));
  }
  // Gives the pause and the return a frame of their own. It does not wait for a request started by
  // the return; a test that needs the answer calls settle itself.
  void resume() {
    w().notify_pause(true);
    rt.frames(1);
    w().notify_pause(false);
    rt.frames(1);
  }
  // Looked up at each call, because a visit loads the scene again and a reference kept from before
  // could belong to the previous menu.
  pelmo::date3& bonus() { return *w().first<pelmo::date3>(); }
  bool bonus_shown() { return shown("Canvas/bonus"); }
  // The day is kept as one number, year * 10000 + month * 100 + day, so 23 December 2026 is
  // 20261223 and later days compare greater. -1 means that nothing is stored.
  std::int32_t stored_day() { return store.get_int("LastGetDate", -1); }
  std::size_t date_requests() {
    std::size_t n = 0;
    // rfind with position 0 matches only at the start of the line, and the comparison adds 1 or 0
    // to the count.
    for (const auto& line : outside.server->log_lines()) n += line.rfind("GET /date.php", 0) == 0;
    return n;
  }
};

TEST(daily_bonus, the_first_check_stores_the_day_and_a_later_bonus_day_pays_500_once) {
  bonus_menu m("bonus_first");
  m.outside.serve_at("2026-12-23 12:00:00");
  m.visit();
  EXPECT_EQ(m.stored_day(), 20261223);
  EXPECT_FALSE(m.bonus_shown());
  // TODAY_LOGIN alone does not open the panel: with no stored day to compare with, the first check
  // just records the day.
  EXPECT_EQ(m.bonus().judge_type.value, LOGIN_TYPE::TODAY_LOGIN);

  m.visit();  // the same bonus day
  EXPECT_FALSE(m.bonus_shown());
  EXPECT_EQ(m.bonus().judge_type.value, LOGIN_TYPE::ALREADY_LOGIN);

  m.outside.serve_at("2026-12-24 12:00:00");
  m.visit();
  EXPECT_TRUE(m.bonus_shown());
  EXPECT_EQ(m.stored_day(), 20261224);
  // Read while the panel is already open, so the 500 coins are shown to come from pressing close
  // and not from the check.
  const auto before = pelmo::coin_balance::money;
  m.parts->ui().click("Canvas/bonus/window/close");
  EXPECT_FALSE(m.bonus_shown());
  EXPECT_EQ(pelmo::coin_balance::money, before + 500);
  // The stored text is a whole number; the cast keeps a fractional part out of the expected text.
  EXPECT_EQ(m.store.get_text("MONEY", ""), std::to_string(static_cast<int>(before + 500)));
}

// On a bonus day in Japanese with the survey due, the promotion, the survey
// and the bonus all come at start-up: they open one after another, never
// two at once, each once the one before it has closed.
TEST(daily_bonus, the_start_up_dialogs_open_one_at_a_time) {
  bonus_menu m("bonus_dialogs", "ja");
  m.store_progress({}, {1, 2});  // stage 2 open: the survey is due
  // The day before the server's, which makes the bonus due together with the other two dialogs.
  m.store.set_int("LastGetDate", 20261222);
  m.outside.serve_at("2026-12-23 12:00:00");
  m.visit();
  struct dialog {
    const char* panel;
    const char* close;  // the button that closes it
  };
  const dialog dialogs[] = {{"Canvas/koukoku", "Canvas/koukoku/window/dont_show"},
                            {"Canvas/rate", "Canvas/rate/window/dont_know"},
                            {"Canvas/bonus", "Canvas/bonus/window/close"}};
  std::vector<std::string> opened;
  // The order is left open: each turn demands exactly one open dialog, notes it and closes it.
  // Three turns with each panel noted once prove that none was skipped, repeated or shown over
  // another.
  for (int turn = 0; turn < 3; ++turn) {
    std::vector<const dialog*> open;
    for (const dialog& d : dialogs)
      if (m.shown(d.panel)) open.push_back(&d);
    ASSERT_EQ(open.size(), 1u) << "turn " << turn;
    opened.push_back(open[0]->panel);
    m.parts->ui().click(open[0]->close);
    // Lets the next waiting dialog open before the following turn looks.
    m.rt.frames(2);
  }
  for (const dialog& d : dialogs) {
    EXPECT_EQ(std::count(opened.begin(), opened.end(), d.panel), 1) << d.panel;
    EXPECT_FALSE(m.shown(d.panel)) << d.panel;
  }
}

TEST(daily_bonus, the_day_turns_over_at_18_00_of_the_servers_clock) {
  bonus_menu m("bonus_turn");
  // One day before the bonus day expected first, so that both visits below cross into a new one.
  m.store.set_int("LastGetDate", 20261222);
  m.outside.serve_at("2026-12-23 17:59:59");
  m.visit();
  EXPECT_TRUE(m.bonus_shown());
  EXPECT_EQ(m.stored_day(), 20261223);
  // One second later on the clock is already the next bonus day: 17:59:59 on the 23rd counts as
  // the 23rd, 18:00:00 as the 24th. The panel therefore opens again on the same calendar date.
  m.outside.serve_at("2026-12-23 18:00:00");
  m.visit();
  EXPECT_TRUE(m.bonus_shown());
  EXPECT_EQ(m.stored_day(), 20261224);
  EXPECT_EQ(m.bonus().jikan, 0);  // a whole day to the next 18:00 counts as none
}

TEST(daily_bonus, a_stored_day_later_than_the_servers_shows_nothing_and_stores_the_earlier) {
  bonus_menu m("bonus_later");
  // Later than the server's day, as after a clock set back. The check stores the server's earlier
  // day, so the next one compares with 20261223 and not with 2027.
  m.store.set_int("LastGetDate", 20270101);
  m.outside.serve_at("2026-12-23 12:00:00");
  m.visit();
  EXPECT_FALSE(m.bonus_shown());
  EXPECT_EQ(m.bonus().judge_type.value, LOGIN_TYPE::ERROR_LOGIN);
  EXPECT_EQ(m.stored_day(), 20261223);
}

TEST(daily_bonus, schedules_the_five_reminders_in_the_players_language) {
  struct language_case {
    const char* language;
    const char* title;
    const char* bonus;
    const char* back;
  };
  const language_case cases[] = {
      {"ja", "ペルモ", "ボーナスコインが配布されました!", "久しぶりに遊びませんか?"},
      {"en", "Pelmo", "Bonus coins have been distributed!", "Would you like to play sometime?"},
      {"fr", "Pelmo", "Bonus coins have been distributed!", "Would you like to play sometime?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    bonus_menu m(std::string("bonus_reminders_") + c.language, c.language);
    // A reminder of an earlier check, and one already shown: both go.
    m.outside.notifications.register_channel({"old", "old", services::notification_importance::high, ""});
    m.outside.notifications.send({"old", "old", "", "", 9, m.outside.notify_now + std::chrono::hours(1)}, "old");
    // Exactly on the turn, where the time left until 18:00 counts as 0, so the delays below are
    // the bare offsets.
    m.outside.serve_at("2026-12-23 18:00:00");
    m.visit();
    const auto schedule = m.outside.notifications.schedule();
    ASSERT_EQ(schedule.size(), 5u);
    // Each is 30 seconds past a whole number of days: 0, 1, 2, 10 and 30 days. For example 864030
    // = 10 * 86400 + 30.
    const std::int64_t after[] = {30, 86430, 172830, 864030, 2592030};
    for (int i = 0; i < 5; ++i) {
      const auto& s = schedule[static_cast<std::size_t>(i)];
      EXPECT_EQ(s.channel, "rerud1");
      EXPECT_EQ(s.notification.number, i + 1);
      EXPECT_EQ(s.notification.title, c.title);
      // The first three announce the bonus; the last two, after 10 and 30 days, invite the player
      // back.
      EXPECT_EQ(s.notification.text, i < 3 ? c.bonus : c.back);
      EXPECT_EQ(s.notification.small_icon, "icon_0");
      EXPECT_EQ(s.notification.large_icon, "icon_1");
      EXPECT_EQ(s.notification.fire_time - m.outside.notify_now, std::chrono::seconds(after[i]));
    }
    // The old scheduled reminder is gone because just five remain above; this covers those already
    // on display.
    EXPECT_GE(m.outside.display.withdrawals, 1);
    const auto channels = m.outside.notifications.channels();
    // Searched by id, since the channel registered at the start of the loop may be listed as well.
    const auto bonus_channel = std::find_if(channels.begin(), channels.end(), [](const auto& ch) { return ch.id == "rerud1"; });
    ASSERT_NE(bonus_channel, channels.end());
    EXPECT_EQ(bonus_channel->name, "rerud");
    EXPECT_EQ(bonus_channel->description, "bonus");
    EXPECT_EQ(bonus_channel->importance, services::notification_importance::high);
  }
}

TEST(daily_bonus, reminders_count_from_the_servers_time_to_its_next_18_00) {
  bonus_menu m("bonus_jikan");
  m.outside.serve_at("2026-12-23 17:59:30");
  m.visit();
  EXPECT_EQ(m.bonus().jikan, 30);
  // 30 seconds are left until 18:00 and the first reminder comes 30 seconds after it, which makes
  // 60.
  EXPECT_EQ(m.outside.notifications.schedule()[0].notification.fire_time - m.outside.notify_now,
            std::chrono::seconds(60));
  m.outside.serve_at("2026-12-23 06:00:00");
  m.visit();
  // From 06:00 to 18:00 is 12 hours, or 43200 seconds.
  EXPECT_EQ(m.bonus().jikan, 12 * 3600);
}

TEST(daily_bonus, a_resume_while_the_panel_is_open_hides_it_and_the_recheck_finds_the_same_day) {
  bonus_menu m("bonus_resume");
  // Makes the visit open the panel. That check also stores 20261223, which is why the check after
  // the resume finds the day already counted.
  m.store.set_int("LastGetDate", 20261222);
  m.outside.serve_at("2026-12-23 12:00:00");
  m.visit();
  ASSERT_TRUE(m.bonus_shown());
  const auto before = pelmo::coin_balance::money;
  m.resume();
  EXPECT_FALSE(m.bonus_shown());  // at once, before the answer
  ASSERT_TRUE(m.outside.settle(m.rt));
  EXPECT_FALSE(m.bonus_shown());
  EXPECT_EQ(m.bonus().judge_type.value, LOGIN_TYPE::ALREADY_LOGIN);
  // The resume hides the panel without its close button, so the 500 coins are not paid.
  EXPECT_EQ(pelmo::coin_balance::money, before);
  // One request for the visit and one for the resume.
  EXPECT_EQ(m.date_requests(), 2u);
}

TEST(daily_bonus, a_failed_first_check_is_not_retried_on_resume) {
  bonus_menu m("bonus_no_retry");
  // Nothing is expected to listen on this port, so the check fails at the connection.
  m.outside.point_at("https://127.0.0.1:1");
  m.visit();
  m.resume();
  // A retry would have been started by the frames inside resume() and would still be counted here.
  EXPECT_EQ(m.outside.web.in_flight(), 0u);
  // Stays true after a failed check; the stored day is still absent too.
  EXPECT_TRUE(m.bonus().hajime);
  EXPECT_EQ(m.stored_day(), -1);
}

// A server of its own, on loopback with the test certificate, that answers
// the date service with a chosen status and body.
struct scripted_date_server {
  // With other_ca the server presents the certificate and key of a different authority, so the
  // client's verification is what should fail, not the answer. The status and body are copied into
  // the handler, which runs on the server's thread.
  scripted_date_server(int status, std::string body, const pelmo_test::test_pki& pki = pelmo_test::shared_pki(),
                       bool other_ca = false)
      : server(other_ca ? pki.other_cert.c_str() : pki.server_cert.c_str(),
               other_ca ? pki.other_key.c_str() : pki.server_key.c_str()) {
    // One request a connection: a kept-alive one would hold stop() for seconds.
    server.set_keep_alive_max_count(1);
    server.Get("/date.php", [status, body](const httplib::Request&, httplib::Response& r) {
      r.status = status;
      r.set_content(body, "text/plain");
    });
    // Bound before the thread starts, so the port is known and base() is usable as soon as the
    // constructor returns.
    port = server.bind_to_any_port("127.0.0.1");
    // The thread uses this object through its pointer, so the object must stay at its address
    // until the destructor has joined the thread.
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  ~scripted_date_server() {
    // Makes listen_after_bind return, without which the join would wait forever. The join must
    // come before the members go: destroying a running std::thread ends the program.
    server.stop();
    thread.join();
  }
  std::string base() const { return "https://127.0.0.1:" + std::to_string(port); }

  httplib::SSLServer server;
  int port = 0;
  std::thread thread;
};

TEST(daily_bonus, a_server_that_fails_or_answers_no_date_changes_nothing) {
  struct failure_case {
    const char* what;
    int status;
    const char* body;
    bool other_ca;
  };
  // The range applies to the bonus day, not to the calendar date. 9999/12/31 23:59:59 is past
  // 18:00 and would belong to the year 10000, 2099/12/31 18:00:00 to 2100, and 1999/12/31 17:59:59
  // still to 1999. Status 0 marks the case where no server is started.
  const failure_case cases[] = {
      {"an error status", 500, "2026/12/24 12:00:00", false},
      {"text that is not a date", 200, "<html>maintenance</html>", false},
      {"a date with a zone", 200, "2026-12-24T12:00:00Z", false},
      {"a day of the year 10000", 200, "9999/12/31 23:59:59", false},
      {"a day after 2099", 200, "2099/12/31 18:00:00", false},
      {"a day before 2000", 200, "1999/12/31 17:59:59", false},
      {"the year 0", 200, "0000/01/01 00:00:00", false},
      {"a certificate from another CA", 200, "2026/12/24 12:00:00", true},
      {"nobody listening", 0, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bonus_menu m("bonus_fail");
    // One day before the 24 December in several replies, so accepting such a reply by mistake
    // would open the panel and change the stored day.
    m.store.set_int("LastGetDate", 20261223);
    m.outside.notifications.register_channel({"rerud1", "rerud", services::notification_importance::high, "bonus"});
    // Placed on the bonus's own channel: a check that rescheduled the reminders would remove it,
    // so its survival shows that the schedule was left alone.
    m.outside.notifications.send({"kept", "kept", "", "", 1, m.outside.notify_now + std::chrono::hours(1)}, "rerud1");
    // Declared outside the branch so that the server lives through the visit; it is stopped before
    // the menu is destroyed.
    std::unique_ptr<scripted_date_server> server;
    if (c.status != 0) {
      server = std::make_unique<scripted_date_server>(c.status, c.body, pelmo_test::shared_pki(), c.other_ca);
      m.outside.point_at(server->base());
    } else {
      m.outside.point_at("https://127.0.0.1:1");
    }
    m.visit();
    EXPECT_FALSE(m.bonus_shown());
    EXPECT_EQ(m.stored_day(), 20261223);
    ASSERT_EQ(m.outside.notifications.schedule().size(), 1u);
    EXPECT_EQ(m.outside.notifications.schedule()[0].notification.title, "kept");
    EXPECT_EQ(m.outside.display.withdrawals, 0);
    EXPECT_TRUE(m.bonus().hajime);
  }
}

TEST(daily_bonus, the_first_and_last_bonus_days_kept_are_those_of_2000_and_2099) {
  // The inner edges of the range: 18:00 on the last day of 1999 already counts as 1 January 2000,
  // and one second before 18:00 on 31 December 2099 still counts as that day. Nothing is stored
  // beforehand, so the first check simply records the day.
  const std::pair<const char*, std::int32_t> cases[] = {{"1999/12/31 18:00:00", 20000101},
                                                        {"2099/12/31 17:59:59", 20991231}};
  for (auto [body, day] : cases) {
    SCOPED_TRACE(body);
    bonus_menu m("bonus_range");
    scripted_date_server server(200, body);
    m.outside.point_at(server.base());
    m.visit();
    EXPECT_EQ(m.stored_day(), day);
  }
}

// A reply that is not a date reaches the log escaped and cut: a line of its
// own, no terminal controls, no broken text.
TEST(daily_bonus, a_reply_that_is_not_a_date_is_logged_escaped_and_cut) {
  bonus_menu m("bonus_logged");
  // 26 bytes come before the run of x: 4 and 10 for the two terminal sequences, 2 for the line
  // break, 9 for the words and 1 for the byte that is not valid UTF-8. With 300 more the reply has
  // 326.
  const std::string reply = "\x1b[2J\x1b]0;owned\x07\r\nfake line\xff" + std::string(300, 'x');
  scripted_date_server server(200, reply);
  m.outside.point_at(server.base());
  engine::take_log_lines();
  m.visit();
  std::string logged;
  // Other lines may be logged during the visit, so the one wanted is picked by its beginning. If
  // it is missing, the text stays empty and the comparison fails.
  for (const auto& line : engine::take_log_lines())
    if (line.text.rfind("date3: the date service's answer is not a date", 0) == 0) logged = line.text;
  // The cut counts bytes of the reply before escaping: the 26 leading ones and 54 of the x make
  // 80. The full length follows in brackets.
  EXPECT_EQ(logged, "date3: the date service's answer is not a date: \"\\x1b[2J\\x1b]0;owned\\x07\\x0d\\x0a"
                    "fake line\\xff" + std::string(54, 'x') + "...(326 bytes)\"");
}

TEST(daily_bonus, a_check_whose_menu_is_gone_is_dropped) {
  bonus_menu m("bonus_gone");
  // An older day, so an answer that was still handled would store 20261223 and schedule reminders;
  // both checks at the end would notice.
  m.store.set_int("LastGetDate", 20261222);
  ASSERT_TRUE(m.load("saisyo"));
  m.w().load_scene("stage1");  // gone before its answer is delivered
  ASSERT_TRUE(m.outside.settle(m.rt));
  EXPECT_EQ(m.stored_day(), 20261222);
  EXPECT_TRUE(m.outside.notifications.schedule().empty());
}

}  // namespace
