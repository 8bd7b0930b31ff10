// The sprite atlas a screen holds (`Atlas`): by name, "atlas", and the
// sprites looked up in it. Pictures themselves are drawn by the renderer;
// here an atlas only names them.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/sprite.h"

namespace pelmo {

struct sprite_atlas {
  std::string name;

  explicit operator bool() const { return !name.empty(); }
  engine::ui::sprite get(std::string_view sprite_name) const {
    return engine::ui::sprite(name, std::string(sprite_name));
  }
  std::string to_field_text() const { return name.empty() ? "<none>" : name; }
  void from_field_text(std::string_view text) { name = text == "<none>" ? "" : std::string(text); }
};

// The game's one atlas, built into the game's resources.
inline sprite_atlas load_game_atlas() { return sprite_atlas{"atlas"}; }

}  // namespace pelmo
