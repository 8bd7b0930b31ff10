#include "game/menu/game_speed_slider.h"

#include "engine/core/world.h"
#include "game/data/save_data.h"
#include "game/menu/setting_store.h"

namespace pelmo {

void sliderr::describe(engine::fields& f) {
  f("slid1", slid1);
  f.op("douda", [this] { douda(); });
  f.op("reset", [this] { reset(); });
}

void sliderr::awake() {
  slid1 = own_slider(*this);
  s1 = load_setting(the_world(), slid1, key_game_speed, default_value);
  // The slider's panel starts hidden, and a hidden slider gets no update
  // until the panel opens; the menu runs at the stored speed from its first
  // frame all the same.
  the_world().set_time_scale(s1);
}

void sliderr::update() {
  s1 = slider_value(slid1, s1);
  the_world().set_time_scale(s1);
}

void sliderr::douda() {
  s1 = slider_value(slid1, s1);
  store_setting(the_world(), key_game_speed, s1);
}

void sliderr::reset() {
  s1 = set_setting(slid1, default_value);
  store_setting(the_world(), key_game_speed, s1);
}

}  // namespace pelmo
