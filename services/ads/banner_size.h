// Banner sizes in density-independent pixels (dp) and their size on the
// screen. The window stands for a phone whose shorter side is 360 dp, so a
// banner takes the same share of the window at any window size.
//
// The anchored adaptive height follows the mobile SDKs' rule: the width's
// share of a 320x50 banner (width x 50 / 320, rounded), at most 90 dp and
// at most 15 % of the screen's height, and never less than 50 dp.
#pragma once

#include <glm/vec2.hpp>

#include "services/ads/ad_types.h"

namespace services {

inline constexpr float phone_short_side_dp = 360.0f;

// Screen pixels per dp for a screen of `screen` pixels.
float pixels_per_dp(glm::vec2 screen);

// The anchored adaptive size at `width` dp (ad_size::full_width: the whole
// screen's width).
ad_size anchored_adaptive_size(int width, glm::vec2 screen);

}  // namespace services
