// A picture filling its object's rectangle: a sprite of an atlas by name
// ("atlas:1"), or a picture decoded at run time from PNG bytes (which then
// takes the sprite's place until a sprite is set again), multiplied by the
// `colour` tint. With neither,
// the rectangle is drawn in the tint alone (a plain panel). A sprite that
// its atlas does not hold is reported once in the log and drawn as the tint
// alone.
//
// An image is a raycast target unless `raycast_target` is off: it takes a
// pointer over it for the button or slider it belongs to (itself or an
// ancestor) and otherwise keeps it from what lies below. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/render/image.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

class image : public component {
  PELMO_COMPONENT(image)
 public:
  void describe(fields& f) override;

  const ui::sprite& sprite() const { return sprite_; }
  // Also drops a picture set before, so the sprite shows.
  void set_sprite(ui::sprite s);

  // Decodes the bytes (PNG, or another format the renderer reads) into the
  // picture shown. False, logged, for bytes that are no picture: the image
  // then keeps what it showed.
  bool set_picture_from_bytes(std::span<const std::uint8_t> bytes);
  void set_picture(std::shared_ptr<const render::rgba_image> picture) { picture_ = std::move(picture); }
  // Shared with the drawing side, which keeps a texture while it lives.
  const std::shared_ptr<const render::rgba_image>& picture() const { return picture_; }
  glm::vec4 colour() const { return colour_; }
  void set_colour(glm::vec4 c) { colour_ = c; }
  bool raycast_target() const { return raycast_target_; }
  void set_raycast_target(bool on) { raycast_target_ = on; }

 private:
  ui::sprite sprite_;
  std::shared_ptr<const render::rgba_image> picture_;
  glm::vec4 colour_{1.0f};
  bool raycast_target_ = true;
};

}  // namespace engine::ui
