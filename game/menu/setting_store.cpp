/*
 * Moves a setting between the preference store and its slider. Loading and resetting both go
 * through `set_setting`, which writes the slider and reads it back, so the caller gets the value
 * the slider accepted. A missing slider does not stop a setting from being loaded or stored.
 */
#include "game/menu/setting_store.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/data/store.h"

namespace pelmo {

engine::ref<engine::ui::slider> own_slider(engine::behaviour& b) {
  engine::ref<engine::ui::slider> s = b.owner().get_ref<engine::ui::slider>();
  if (!s)
    engine::log_error(std::string(b.type_name()) + " on \"" + b.owner().path() +
                      "\": no slider on this object; the setting keeps its stored value");
  return s;
}

float set_setting(const engine::ref<engine::ui::slider>& slider, float value) {
  engine::ui::slider* s = slider.get();
  if (!s) return value;
  s->set_value(value);
  return s->value();
}

float load_setting(engine::world& w, const engine::ref<engine::ui::slider>& slider,
                   std::string_view key, float default_value) {
  auto* store = store_of(w);
  // Without a store the default is used, and it still goes through the slider like a stored value.
  return set_setting(slider, store ? store->get_float(key, default_value) : default_value);
}

float slider_value(const engine::ref<engine::ui::slider>& slider, float fallback) {
  const engine::ui::slider* s = slider.get();
  return s ? s->value() : fallback;
}

void store_setting(engine::world& w, std::string_view key, float value) {
  // Not kept, the setting still holds for this run; the player is told.
  write_float(w, key, value);
}

}  // namespace pelmo
