// A text drawn inside its object's rectangle: one or several lines ("\n"),
// wrapped at the rectangle's width when `wrap` is on, placed by `alignment`,
// in `font_size` reference pixels (scaled with the canvas) and `colour`.
// `line_spacing` multiplies the font's line height. A label that
// `shrinks` is drawn smaller, down to a third of its size, when its text
// does not fit its rectangle at `font_size` (a count that can grow long).
//
// `text()` is what the automation's `get` prints for a field that refers to
// a label. A label is a raycast target unless `raycast_target` is off: it
// takes a pointer over it for the button or slider it belongs to (itself or
// an ancestor) and otherwise keeps it from what lies below. Main thread only.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/ui/text_alignment.h"

namespace engine::ui {

class text_label : public component {
  PELMO_COMPONENT(text_label)
 public:
  void describe(fields& f) override;

  std::string text() const { return text_; }
  void set_text(std::string t) { text_ = std::move(t); }
  int font_size() const { return font_size_; }
  void set_font_size(int size) { font_size_ = size; }
  glm::vec4 colour() const { return colour_; }
  void set_colour(glm::vec4 c) { colour_ = c; }
  text_alignment alignment() const { return alignment_; }
  void set_alignment(text_alignment a) { alignment_ = a; }
  float line_spacing() const { return line_spacing_; }
  void set_line_spacing(float s) { line_spacing_ = s; }
  bool wraps() const { return wrap_; }
  void set_wrap(bool on) { wrap_ = on; }
  bool shrinks() const { return shrink_to_fit_; }
  void set_shrinks(bool on) { shrink_to_fit_ = on; }
  bool raycast_target() const { return raycast_target_; }
  void set_raycast_target(bool on) { raycast_target_ = on; }

 private:
  std::string text_;
  int font_size_ = 40;
  glm::vec4 colour_{0.196f, 0.196f, 0.196f, 1.0f};
  text_alignment alignment_;
  float line_spacing_ = 1.0f;
  bool wrap_ = true;
  bool shrink_to_fit_ = false;
  bool raycast_target_ = true;
};

}  // namespace engine::ui
