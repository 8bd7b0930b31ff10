// A slider: a value between `min_value` and `max_value`, set by dragging a
// pointer along its rectangle's width (left end = min) or by code.
//
// set_value clamps to the range and, with `whole_numbers`, rounds to a whole
// number (halves go to the even one), and only then stores and reports the
// value: on_value_changed calls the operations bound in the scene, in order,
// then the handlers code added, with the new value. Setting the value it
// already has reports nothing. The value a scene file gives is clamped and
// rounded quietly when the slider is made.
//
// `fill` and `handle` (optional rectangles, usually children) show the value:
// the fill's right anchor and the handle's anchors move to the value's place
// along the width. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_call.h"

namespace engine::ui {

class slider : public component {
  PELMO_COMPONENT(slider)
 public:
  void describe(fields& f) override;
  void on_attach() override;

  float value() const { return value_; }
  void set_value(float v);
  void set_value_without_notify(float v);
  float min_value() const { return min_value_; }
  float max_value() const { return max_value_; }
  bool whole_numbers() const { return whole_numbers_; }
  void set_range(float min, float max, bool whole_numbers);
  // Where the value stands in the range, 0..1 (0 for an empty range).
  float normalized_value() const;
  void set_normalized_value(float t) { set_value(min_value_ + t * (max_value_ - min_value_)); }

  bool interactable() const { return interactable_; }
  void set_interactable(bool on) { interactable_ = on; }
  void add_value_handler(std::function<void(float)> h) { value_handlers_.push_back(std::move(h)); }

  // Moves the fill and handle rectangles to the value.
  void show_value();

 private:
  float fit(float v) const;

  float min_value_ = 0.0f;
  float max_value_ = 1.0f;
  bool whole_numbers_ = false;
  float value_ = 0.0f;
  bool interactable_ = true;
  std::vector<ui_call> on_value_changed_;
  ref<rect_transform> fill_;
  ref<rect_transform> handle_;
  std::vector<std::function<void(float)>> value_handlers_;
};

}  // namespace engine::ui
