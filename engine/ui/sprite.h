// A sprite named by its atlas and its name in that atlas: sprite "1" of the
// atlas "atlas" is written "atlas:1" in scene files and by the automation.
// The empty text is no sprite. A plain value: the game keeps sprites in
// fields and lists and hands them to images.
#pragma once

#include <string>
#include <string_view>

namespace engine::ui {

struct sprite {
  std::string atlas;
  std::string name;

  sprite() = default;
  sprite(std::string atlas_name, std::string sprite_name)
      : atlas(std::move(atlas_name)), name(std::move(sprite_name)) {}

  bool empty() const { return name.empty(); }
  bool operator==(const sprite&) const = default;

  std::string to_field_text() const;
  // "ATLAS:NAME" or ""; throws engine::field_error for any other text.
  void from_field_text(std::string_view text);
};

}  // namespace engine::ui
