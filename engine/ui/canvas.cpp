/*
 * Fits a canvas to the screen. scale_factor compares the screen with the reference resolution,
 * local_rect divides the screen by that factor to get the layout area, and fit_to_screen scales
 * the object by the same factor, so the two together cover the screen.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void canvas::describe(fields& f) {
  f("reference_resolution", reference_resolution_);
  f("match", match_);
  f("sort_order", sort_order_);
}

void canvas::on_attach() {
  if (auto* ui = owner().owner_world().service<ui_system>()) ui->add_canvas(*this);
}

glm::vec2 canvas::screen_size() const {
  const platform_info& p = owner().owner_world().platform();
  return {static_cast<float>(p.screen_width), static_cast<float>(p.screen_height)};
}

float canvas::scale_factor() const {
  const glm::vec2 screen = screen_size();
  const glm::vec2 ref = reference_resolution_;
  // A screen or reference of no size (a minimised window) keeps the layout
  // at its reference size rather than collapsing it to nothing.
  if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1.0f;
  const float m = std::clamp(match_, 0.0f, 1.0f);
  const float log_w = std::log2(screen.x / ref.x);
  const float log_h = std::log2(screen.y / ref.y);
  // Blending logarithms lets opposite ratios cancel: twice the reference width and half its height
  // at match 0.5 give 1 and -1, so the factor is 1.
  return std::exp2(log_w + (log_h - log_w) * m);
}

rect canvas::local_rect() const {
  const glm::vec2 screen = screen_size();
  const glm::vec2 s = (screen.x > 0 && screen.y > 0) ? screen / scale_factor() : reference_resolution_;
  // Centred on the origin, which fit_to_screen puts mid-screen: 1080 pixels at factor 2 span -270
  // to 270.
  return {-s * 0.5f, s * 0.5f};
}

void canvas::fit_to_screen() {
  transform& t = owner().local();
  const glm::vec2 screen = screen_size();
  const float s = scale_factor();
  t.position = {screen.x * 0.5f, screen.y * 0.5f, 0.0f};
  t.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  t.scale = {s, s, 1.0f};
}

}  // namespace engine::ui
