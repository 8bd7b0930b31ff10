/*
 * Hands a label's text and drawing settings to a field visitor, each under the name given beside
 * it.
 */
#include "engine/ui/text_label.h"

#include "engine/core/fields.h"

namespace engine::ui {

void text_label::describe(fields& f) {
  f("text", text_);
  f("font_size", font_size_);
  f("colour", colour_);
  f("alignment", alignment_);
  f("line_spacing", line_spacing_);
  f("wrap", wrap_);
  f("shrink_to_fit", shrink_to_fit_);
  f("raycast_target", raycast_target_);
}

}  // namespace engine::ui
