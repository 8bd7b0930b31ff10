/*
 * Computes boxes from the drawable's size and the platform's safe area, keeping no state.
 * safe_box() comes first, and its result goes into the other two functions together with the same
 * viewport. The sizes in the full-screen ad derive from one unit, which holds its proportions in
 * portrait and landscape.
 */
#include "services/ads/house_ad_layout.h"

#include <algorithm>

#include "services/ads/banner_size.h"

namespace services {

// Scales the safe area from screen pixels to drawable pixels: with a 1000x2000 screen and a
// 500x1000 viewport, y 100 and height 1800 become 50 to 950. An unknown screen size or an empty
// safe area gives the whole viewport.
screen_box safe_box(const engine::platform_info& p, glm::vec2 viewport) {
  if (p.screen_width <= 0 || p.screen_height <= 0) return {{0.0f, 0.0f}, viewport};
  const glm::vec2 k = viewport / glm::vec2(float(p.screen_width), float(p.screen_height));
  const glm::vec2 min = glm::vec2(p.safe_area.x, p.safe_area.y) * k;
  const glm::vec2 size = glm::vec2(p.safe_area.width, p.safe_area.height) * k;
  if (size.x <= 0.0f || size.y <= 0.0f) return {{0.0f, 0.0f}, viewport};
  return {min, min + size};
}

full_screen_layout lay_out_full_screen(glm::vec2 viewport, const screen_box& safe) {
  full_screen_layout l;
  l.whole = {{0.0f, 0.0f}, viewport};
  const glm::vec2 s = safe.size();
  // A 1280x720 safe area gives 405 and a 360x640 one 360; in the latter the close button spans 306
  // to 349.2 across and 580 to 623.2 up.
  const float unit = std::min(s.x, s.y * 0.5625f);  // the width of a 9:16 area that fits
  const float bar = std::max(6.0f, 0.015f * unit);
  l.countdown = {{safe.min.x, safe.max.y - bar}, {safe.max.x, safe.max.y}};
  const float margin = 0.03f * unit;
  const float close = 0.12f * unit;
  const float top = safe.max.y - bar - margin;
  l.close_button = {{safe.max.x - margin - close, top - close}, {safe.max.x - margin, top}};
  l.tag = {{safe.min.x + margin, top - 0.06f * unit}, {safe.min.x + margin + 0.14f * unit, top}};
  l.text_size = 0.055f * unit;
  l.timer = {safe.centre().x, top - close * 0.5f};
  const float cx = safe.centre().x;
  const glm::vec2 logo(0.8f * unit, 0.8f * unit * 300.0f / 720.0f);  // the title sprite is 720x300
  const float logo_y = safe.min.y + 0.64f * s.y;
  l.logo = {{cx - logo.x * 0.5f, logo_y - logo.y * 0.5f}, {cx + logo.x * 0.5f, logo_y + logo.y * 0.5f}};
  // Three times as wide as high, so each of the three pictures gets a square cell.
  const glm::vec2 row(0.66f * unit, 0.22f * unit);
  const float row_y = safe.min.y + 0.42f * s.y;
  l.prizes = {{cx - row.x * 0.5f, row_y - row.y * 0.5f}, {cx + row.x * 0.5f, row_y + row.y * 0.5f}};
  l.message = {cx, safe.min.y + 0.24f * s.y};
  return l;
}

screen_box banner_box(const banner_on_screen& b, glm::vec2 viewport, const screen_box& safe) {
  const float k = pixels_per_dp(viewport);
  const glm::vec2 size(std::min(float(b.size.width) * k, viewport.x), float(b.size.height) * k);
  float x = safe.centre().x - size.x * 0.5f;
  float y = safe.min.y;
  switch (b.position) {
    case ad_position::top: y = safe.max.y - size.y; break;
    case ad_position::bottom: break;
    case ad_position::top_left: x = safe.min.x; y = safe.max.y - size.y; break;
    case ad_position::top_right: x = safe.max.x - size.x; y = safe.max.y - size.y; break;
    case ad_position::bottom_left: x = safe.min.x; break;
    case ad_position::bottom_right: x = safe.max.x - size.x; break;
    case ad_position::centre: y = safe.centre().y - size.y * 0.5f; break;
  }
  // Clamps to the drawable, not to the safe area: a banner as wide as a 720 drawable moves from a
  // safe left edge of 40 back to 0. The inner max keeps the upper bound from falling below the
  // lower, which std::clamp does not allow.
  x = std::clamp(x, 0.0f, std::max(0.0f, viewport.x - size.x));
  return {{x, y}, {x + size.x, y + size.y}};
}

}  // namespace services
