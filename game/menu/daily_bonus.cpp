#include "game/menu/daily_bonus.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/web_fetch.h"
#include "game/data/save_data.h"
#include "game/menu/reminder_notifications.h"
#include "game/menu/maker_server.h"
#include "engine/prefs/preference_store.h"
#include "game/data/store.h"

namespace pelmo {

namespace {

// The bonus day turns over at 18:00 of the service's clock: six hours on,
// it is the next day's midnight.
constexpr std::chrono::hours day_shift{6};
constexpr const char* channel_id = "rerud1";

struct reminder {
  std::int32_t number;
  bool bonus;  // the bonus message, else the return message
  std::int32_t after_next_handout;  // seconds after the next 18:00
};
constexpr std::array<reminder, 5> reminders{{
    {1, true, 30},
    {2, true, 86430},
    {3, true, 172830},
    {4, false, 864030},
    {5, false, 2592030},
}};

constexpr std::array<std::string_view, 4> login_type_names{"FIRST_USER_LOGIN", "TODAY_LOGIN", "ALREADY_LOGIN",
                                                           "ERROR_LOGIN"};

// The bonus days a service's answer may fall on. A clock beyond them is
// broken or forged: believed, a day far in the future would be stored and
// hold every later bonus back until then (9999/12/31 23:59:59 is the day
// 10000/01/01, key 100000101).
constexpr std::chrono::year_month_day first_bonus_day{std::chrono::year(2000), std::chrono::January,
                                                      std::chrono::day(1)};
constexpr std::chrono::year_month_day last_bonus_day{std::chrono::year(2099), std::chrono::December,
                                                     std::chrono::day(31)};

bool on_a_bonus_day_we_keep(service_time t) {
  const std::chrono::local_days day = std::chrono::floor<std::chrono::days>(t + day_shift);
  return day >= std::chrono::local_days(first_bonus_day) && day <= std::chrono::local_days(last_bonus_day);
}

std::int32_t day_key(service_time t) {
  const std::chrono::year_month_day d(std::chrono::floor<std::chrono::days>(t));
  return static_cast<int>(d.year()) * 10000 + static_cast<std::int32_t>(static_cast<unsigned>(d.month())) * 100 +
         static_cast<std::int32_t>(static_cast<unsigned>(d.day()));
}

}  // namespace

std::string login_type_value::to_field_text() const {
  return std::string(login_type_names[static_cast<std::size_t>(value)]);
}

void login_type_value::from_field_text(std::string_view text) {
  for (std::size_t i = 0; i < login_type_names.size(); ++i)
    if (text == login_type_names[i] || text == std::to_string(i)) {
      value = static_cast<LOGIN_TYPE>(i);
      return;
    }
  throw engine::field_error("expected FIRST_USER_LOGIN, TODAY_LOGIN, ALREADY_LOGIN or ERROR_LOGIN, got \"" +
                            std::string(text) + "\"");
}

void date3::describe(engine::fields& f) {
  f("net", net);
  f("playerScript", playerScript);
  f("jikan", jikan);
  f("url", url);
  f("todayDate", todayDate);
  f("lastDate", lastDate);
  f("judge_type", judge_type);
  f("nowday", nowday);
  f("pushday", pushday);
  f("diff", diff);
  f("hajime", hajime);
  f.op("dou", [this] { dou(); });
}

void date3::awake() {
  if (url.empty()) url = maker_server_address(the_world(), "/date.php");
}

void date3::start() {
  if (auto* menu = playerScript.get()) menu->boclose2();
  the_world().start_task(owner(), date_check());
}

void date3::application_pause(bool paused) {
  if (paused || hajime) return;
  if (auto* menu = playerScript.get()) menu->boclose2();
  the_world().start_task(owner(), date_check());
}

engine::task date3::date_check() {
  engine::web_fetch request(the_world(), url, engine::web_fetch::kind::text);
  co_await request.done();
  const engine::web_result& reply = request.result();
  if (!reply.ok) {
    engine::log_info("date3: no date from " + engine::outside_text(url) + ": " + engine::outside_text(reply.error));
    co_return;
  }
  const auto parsed = parse_service_time(reply.body);
  if (!parsed) {
    engine::log_info("date3: the date service's answer is not a date: \"" + engine::outside_text(reply.body, 80) +
                     "\"");
    co_return;
  }
  if (!on_a_bonus_day_we_keep(*parsed)) {
    engine::log_info("date3: the date service's answer " + format_service_time(*parsed) +
                     " is outside the years 2000 to 2099");
    co_return;
  }
  net.at = parsed;
  dou();
}

void date3::dou() {
  if (!net.at) {
    engine::log_error("date3: no service time to decide on");
    return;
  }
  engine::world& w = the_world();
  const service_time now = *net.at + day_shift;
  nowday.at = now;
  pushday.at = service_time(std::chrono::floor<std::chrono::days>(now) + std::chrono::days(1));
  diff.length = *pushday.at - now;
  engine::log_info(format_service_time(now));

  LocalPushNotification::AllClear(w);
  LocalPushNotification::RegisterChannel(w, channel_id, "rerud", "bonus");
  // Only the hours, minutes and seconds of the span: a whole day (exactly
  // 18:00) counts as none, and fractions of a second are dropped.
  jikan = static_cast<std::int32_t>(std::chrono::floor<std::chrono::seconds>(diff.length).count() % 86400);

  const bool japanese = w.platform().is_japanese();
  const std::string title = japanese ? "ペルモ" : "Pelmo";
  const std::string bonus_message = japanese ? "ボーナスコインが配布されました!" : "Bonus coins have been distributed!";
  const std::string return_message = japanese ? "久しぶりに遊びませんか?" : "Would you like to play sometime?";
  for (const reminder& r : reminders)
    LocalPushNotification::AddSchedule(w, title, r.bonus ? bonus_message : return_message, r.number,
                                       jikan + r.after_next_handout, channel_id);

  todayDate = day_key(now);
  engine::preference_store* store = store_of(w);
  lastDate = store ? store->get_int(key_last_bonus_date, 0) : 0;
  // The day is stored before a bonus is offered: a bonus whose day could
  // not be stored would come again at every start (the player is told).
  const bool day_kept = write_int(w, key_last_bonus_date, todayDate);
  if (!day_kept) engine::log_error("date3: the day of the bonus check was not stored; no bonus offered");
  ikerude* menu = playerScript.get();
  if (lastDate < todayDate) {
    judge_type.value = LOGIN_TYPE::TODAY_LOGIN;
    if (menu) {
      if (lastDate != 0 && day_kept) menu->boopen();
      else menu->boclose2();
    }
  } else {
    judge_type.value = lastDate == todayDate ? LOGIN_TYPE::ALREADY_LOGIN : LOGIN_TYPE::ERROR_LOGIN;
    if (menu) menu->boclose2();
  }
  hajime = false;
}

}  // namespace pelmo
