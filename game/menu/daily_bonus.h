// `date3`: the daily bonus.
// The daily bonus. When the menu starts, and at every resume of the
// application after a check has completed, it asks the maker's date service
// for the time, and on a new bonus day (the day changes at 18:00 of the
// service's clock, UTC+9) shows the menu controller's bonus panel. Every
// completed check stores the day key under "LastGetDate" and replaces the
// reminder notifications with a fresh schedule of five.
//
// A failed request or a reply that is not a date changes nothing. The very
// first check on a device shows no bonus. Two checks may overlap; each
// completes on its own and the later one's decision stands. A check whose
// menu is gone is dropped with its object. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/task.h"
#include "game/menu/menu_screen.h"
#include "game/menu/service_time.h"

namespace pelmo {

enum class LOGIN_TYPE : std::int32_t { FIRST_USER_LOGIN = 0, TODAY_LOGIN = 1, ALREADY_LOGIN = 2, ERROR_LOGIN = 3 };

// The judgement as a field: its name ("TODAY_LOGIN") as text.
struct login_type_value {
  LOGIN_TYPE value = LOGIN_TYPE::FIRST_USER_LOGIN;

  std::string to_field_text() const;
  void from_field_text(std::string_view text);  // a name or its number
};

class date3 : public engine::behaviour {
  PELMO_COMPONENT(date3)
 public:
  date_value net;
  engine::ref<ikerude> playerScript;
  std::int32_t jikan = 0;
  std::string url;  // the date service; the maker's server when the scene leaves it empty
  std::int32_t todayDate = 0;
  std::int32_t lastDate = 0;
  login_type_value judge_type;
  date_value nowday;
  date_value pushday;
  span_value diff;
  bool hajime = true;

  void describe(engine::fields& f) override;
  void awake() override;
  void start() override;
  void application_pause(bool paused) override;

  // The bonus decision for the service time in `net`.
  void dou();

 private:
  engine::task date_check();
};

}  // namespace pelmo
