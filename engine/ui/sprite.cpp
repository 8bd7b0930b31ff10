/*
 * Converts a sprite to and from its field text.
 */
#include "engine/ui/sprite.h"

#include "engine/core/fields.h"

namespace engine::ui {

std::string sprite::to_field_text() const { return empty() ? std::string() : atlas + ":" + name; }

void sprite::from_field_text(std::string_view text) {
  if (text.empty()) {
    *this = sprite();
    return;
  }
  // The first colon splits, so "a:b:c" is atlas "a" and name "b:c"; an empty atlas or name is
  // refused.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size())
    throw field_error("expected a sprite \"ATLAS:NAME\", got \"" + std::string(text) + "\"");
  *this = sprite(std::string(text.substr(0, colon)), std::string(text.substr(colon + 1)));
}

}  // namespace engine::ui
