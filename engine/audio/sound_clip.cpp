/*
 * Holds clip names behind one check: the constructor and field loading both go through
 * from_field_text.
 */
#include "engine/audio/sound_clip.h"

#include "engine/core/fields.h"

namespace engine {

bool is_sound_clip_name(std::string_view name) {
  // With no separators allowed below, refusing a leading dot also rules out "..".
  if (name.empty() || name.front() == '.') return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

sound_clip::sound_clip(std::string_view name) { from_field_text(name); }

void sound_clip::from_field_text(std::string_view text) {
  // Throws before the assignment, so a refused text leaves the old name in place.
  if (!text.empty() && !is_sound_clip_name(text))
    throw field_error("\"" + std::string(text) +
                      "\" is not a sound name (letters, digits, '_', '-' and '.' only)");
  name_ = std::string(text);
}

}  // namespace engine
