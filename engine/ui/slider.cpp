/*
 * Keeps a number within a range and mirrors it onto optional fill and handle rectangles. A new
 * value goes through fit and then show_value, and set_value fires the event only if the stored
 * value changed. Attaching fits and shows the value without reporting it, then checks the scene's
 * bindings.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine::ui {

void slider::describe(fields& f) {
  f("min_value", min_value_);
  f("max_value", max_value_);
  f("whole_numbers", whole_numbers_);
  f("value", value_);
  f("interactable", interactable_);
  f("on_value_changed", on_value_changed_);
  f("fill", fill_);
  f("handle", handle_);
}

void slider::on_attach() {
  value_ = fit(value_);
  show_value();
  check_calls(owner().owner_world(), on_value_changed_,
              "slider.on_value_changed on \"" + owner().path() + "\"");
}

float slider::fit(float v) const {
  // The ends may be given in reverse, and std::clamp needs lo not above hi.
  const float lo = std::min(min_value_, max_value_);
  const float hi = std::max(min_value_, max_value_);
  v = std::clamp(v, lo, hi);
  if (whole_numbers_) {
    v = std::nearbyint(v);
    // A range with fractional ends keeps its whole values inside it.
    if (v < lo) v = std::ceil(lo);
    if (v > hi) v = std::floor(hi);
    // A range may hold no whole number: in 0.2 to 0.8, 0.6 rounds to 1, is floored to 0 and ends
    // at 0.2.
    v = std::clamp(v, lo, hi);
  }
  return v;
}

void slider::set_value_without_notify(float v) {
  if (!std::isfinite(v)) {
    log_error("slider on \"" + owner().path() + "\": ignored a value that is not a number");
    return;
  }
  value_ = fit(v);
  show_value();
}

void slider::set_value(float v) {
  const float before = value_;
  set_value_without_notify(v);
  if (value_ == before) return;
  const std::string what = "slider.on_value_changed on \"" + owner().path() + "\"";
  invoke(owner().owner_world(), on_value_changed_, what);
  invoke_handlers(value_handlers_, what, value_);
}

void slider::set_range(float min, float max, bool whole_numbers) {
  min_value_ = min;
  max_value_ = max;
  whole_numbers_ = whole_numbers;
  // Called even if the value still fits, since its place in the new range may differ.
  set_value(value_);
}

float slider::normalized_value() const {
  const float span = max_value_ - min_value_;
  if (span == 0.0f) return 0.0f;
  // A reversed range works too: from 10 to 0, the value 8 gives -2 / -10 = 0.2.
  return std::clamp((value_ - min_value_) / span, 0.0f, 1.0f);
}

void slider::show_value() {
  const float t = normalized_value();
  if (rect_transform* fill = fill_.get(); fill && fill->anchor_max().x != t)
    fill->set_anchor_max({t, fill->anchor_max().y});
  if (rect_transform* handle = handle_.get();
      handle && (handle->anchor_min().x != t || handle->anchor_max().x != t))
    handle->set_anchors({t, handle->anchor_min().y}, {t, handle->anchor_max().y});
}

}  // namespace engine::ui
