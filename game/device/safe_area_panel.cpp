/*
 * Fits a UI panel's anchors to the platform's safe area, at start and then by a check in each
 * update. The area last seen is kept, so an unchanged one returns early.
 */
#include "game/device/safe_area_panel.h"

#include "engine/core/world.h"

namespace pelmo {

void SAFE::describe(engine::fields& f) {
  f("_panel", _panel);
  f("_lastSafeArea", _lastSafeArea);
  f.op("UpdateSafeArea", [this] { UpdateSafeArea(); });
}

void SAFE::start() {
  // Fetched before the first fit, because UpdateSafeArea records the area even when there is no
  // panel to move.
  _panel = owner().get_ref<engine::ui::rect_transform>();
  UpdateSafeArea();
}

void SAFE::update() { UpdateSafeArea(); }

void SAFE::UpdateSafeArea() {
  const engine::platform_info& p = the_world().platform();
  const engine::screen_rect s = p.safe_area;
  const engine::screen_rect& last = _lastSafeArea;
  if (s.x == last.x && s.height == last.height && s.width == last.width && s.y == last.y) return;
  _lastSafeArea = s;
  const auto [lower_left, upper_right] = engine::ui::safe_area_anchors(s, p.screen_width, p.screen_height);
  if (engine::ui::rect_transform* r = _panel.get()) r->set_anchors(lower_left, upper_right);
}

}  // namespace pelmo
