/*
 * Derives the pixels per dp from the screen, and from that the adaptive banner's size.
 */
#include "services/ads/banner_size.h"

#include <algorithm>
#include <cmath>

namespace services {

float pixels_per_dp(glm::vec2 screen) {
  const float short_side = std::min(screen.x, screen.y);
  // Falls back to 1 for an empty screen, because the caller divides by the result.
  return short_side > 0.0f ? short_side / phone_short_side_dp : 1.0f;
}

ad_size anchored_adaptive_size(int width, glm::vec2 screen) {
  const float scale = pixels_per_dp(screen);
  const int width_dp =
      width == ad_size::full_width ? static_cast<int>(std::floor(screen.x / scale)) : std::max(width, 0);
  const int screen_height_dp = static_cast<int>(std::floor(screen.y / scale));
  // On a 360x640 screen the full width is 360 dp and 56.25 rounds to 56: under both caps (90 and
  // 96) and over the floor of 50.
  int height = static_cast<int>(std::lround(width_dp * 50.0 / 320.0));
  height = std::min({height, 90, screen_height_dp * 15 / 100});
  return {width_dp, std::max(height, 50)};
}

}  // namespace services
