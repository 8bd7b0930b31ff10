// Checks a screen as a player sees it: every label's text fits its box and
// stands out from what lies behind it (a contrast of at least 4.5:1), every
// picture keeps the shape of its sprite, and every button or slider a
// finger can reach is at least 48 dp across, clear of every other one and
// of the banner, and inside the safe area. Used by the layout test over
// every screen of the game.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/text_rasterizer.h"
#include "engine/ui/ui_system.h"
#include "services/ads/house_ad_layout.h"

namespace layout_test {

struct screen_check {
  engine::world& w;
  engine::ui::ui_system& ui;
  engine::render::text_rasterizer& fonts;
  const engine::render::sprite_atlas& atlas;

  // The faults of the screen as it is laid out now, each naming the object.
  std::vector<std::string> faults() const;

 private:
  services::screen_box banner() const;
};

// WCAG contrast ratio of two colours (linear 0..1 sRGB components).
double contrast_ratio(glm::vec3 a, glm::vec3 b);

}  // namespace layout_test
