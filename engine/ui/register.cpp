/*
 * Adds the UI component classes to the registry it is given; a new class needs its own line here
 * to be registered with them.
 */
#include "engine/ui/register.h"

#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"

namespace engine::ui {

void register_ui_components(component_registry& r) {
  r.add<canvas>();
  r.add<rect_transform>();
  r.add<text_label>();
  r.add<image>();
  r.add<button>();
  r.add<slider>();
}

}  // namespace engine::ui
