/*
 * Keeps the slider, `s3` and the platform's quality level in step. `awake` loads the value and
 * `douda` takes it from the slider; both then call `henkou`, which writes the level.
 */
#include "game/menu/quality_slider.h"

#include "engine/core/world.h"
#include "game/data/save_data.h"
#include "game/menu/setting_store.h"

namespace pelmo {

void silderr3::describe(engine::fields& f) {
  f("slid3", slid3);
  f.op("douda", [this] { douda(); });
  f.op("reset", [this] { reset(); });
  f.op("henkou", [this] { henkou(); });
}

void silderr3::awake() {
  slid3 = own_slider(*this);
  s3 = load_setting(the_world(), slid3, key_quality, default_value);
  henkou();
}

void silderr3::douda() {
  // Without a slider the fallback is `s3` itself, so the current value is stored again unchanged.
  s3 = slider_value(slid3, s3);
  store_setting(the_world(), key_quality, s3);
  henkou();
}

void silderr3::reset() {
  s3 = set_setting(slid3, default_value);
  store_setting(the_world(), key_quality, s3);
}

void silderr3::henkou() {
  // The renderer takes the new level at its next frame.
  int& level = the_world().platform().quality_level;
  if (s3 == 0.0f) level = 0;
  if (s3 == 1.0f) level = 1;
  if (s3 == 2.0f) level = 2;
}

}  // namespace pelmo
