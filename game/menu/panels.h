// Small steps every menu screen takes on its scene objects: show or hide a
// panel, set a label's text. A reference whose object is gone (or was never
// set in the scene) is skipped, so a screen with a part missing still runs.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/ui/text_label.h"

namespace pelmo {

inline void show(const engine::object_ref& panel, bool on) {
  if (engine::object* o = panel.get()) o->set_active(on);
}

inline void set_label(const engine::ref<engine::ui::text_label>& label, std::string text) {
  if (auto* l = label.get()) l->set_text(std::move(text));
}

// Shows or hides the label's own object.
inline void show(const engine::ref<engine::ui::text_label>& label, bool on) {
  show(label.object_handle(), on);
}

}  // namespace pelmo
