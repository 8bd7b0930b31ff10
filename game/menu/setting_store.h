// What the three settings sliders share: finding the slider on their own
// object, and reading and storing a setting as a float in the preference
// store (every write flushed at once). Main thread only.
#pragma once

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/ui/slider.h"

namespace pelmo {

// The slider on the behaviour's own object; logs and gives an empty
// reference when there is none.
engine::ref<engine::ui::slider> own_slider(engine::behaviour& b);

// Puts the stored value (default_value when absent) into the slider and
// gives back the value the slider then holds, clamped to its range; without
// a slider, the stored value itself.
float load_setting(engine::world& w, const engine::ref<engine::ui::slider>& slider,
                   std::string_view key, float default_value);

// Sets the slider to `value` and gives back what it then holds; without a
// slider, `value`.
float set_setting(const engine::ref<engine::ui::slider>& slider, float value);

// The slider's value; `fallback` without a slider.
float slider_value(const engine::ref<engine::ui::slider>& slider, float fallback);

void store_setting(engine::world& w, std::string_view key, float value);

}  // namespace pelmo
