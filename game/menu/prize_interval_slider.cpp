/*
 * Keeps the shared interval `s2`, its slider and its stored value in step; awake finds the slider
 * before loading into it.
 */
#include "game/menu/prize_interval_slider.h"

#include "engine/core/world.h"
#include "game/data/save_data.h"
#include "game/menu/setting_store.h"

namespace pelmo {

void silderr2::describe(engine::fields& f) {
  f("slid2", slid2);
  f.op("douda", [this] { douda(); });
  f.op("reset", [this] { reset(); });
}

void silderr2::awake() {
  slid2 = own_slider(*this);
  s2 = load_setting(the_world(), slid2, key_prize_interval, default_value);
}

void silderr2::douda() {
  s2 = slider_value(slid2, s2);
  store_setting(the_world(), key_prize_interval, s2);
}

// Stores the default itself, so a reset does not depend on douda being run by the slider.
void silderr2::reset() {
  s2 = set_setting(slid2, default_value);
  store_setting(the_world(), key_prize_interval, s2);
}

}  // namespace pelmo
