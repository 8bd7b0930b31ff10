#include "engine/ui/image.h"

#include "engine/core/fields.h"

namespace engine::ui {

void image::describe(fields& f) {
  f("sprite", sprite_);
  f("colour", colour_);
  f("raycast_target", raycast_target_);
}

void image::set_sprite(ui::sprite s) { sprite_ = std::move(s); }

}  // namespace engine::ui
