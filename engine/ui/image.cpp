/*
 * Lists an image's sprite, tint and raycast switch as named fields, and replaces its sprite or
 * run-time picture.
 */
#include "engine/ui/image.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"

namespace engine::ui {

void image::describe(fields& f) {
  f("sprite", sprite_);
  f("colour", colour_);
  f("raycast_target", raycast_target_);
}

void image::set_sprite(ui::sprite s) {
  sprite_ = std::move(s);
  picture_.reset();
}

bool image::set_picture_from_bytes(std::span<const std::uint8_t> bytes) {
  std::string why;
  auto decoded = render::decode_image(bytes, &why);
  if (!decoded) {
    log_error("image on \"" + owner().path() + "\": the picture cannot be read: " + why);
    return false;
  }
  // A new object is made rather than the old one overwritten, so whoever shares the old picture
  // keeps it unchanged.
  picture_ = std::make_shared<const render::rgba_image>(std::move(*decoded));
  return true;
}

}  // namespace engine::ui
