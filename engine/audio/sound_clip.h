// A sound clip as the game holds it in a field: the name of a sound made by
// the asset tool ("catch", "button", "coin"...). The sound itself is loaded
// by the audio device on first play, from the generated sounds folder as
// NAME.wav, and cached there; a clip is only its name, so it is cheap to
// copy and valid in any world.
//
// In a scene file a clip is written as its name, `"tore": "catch"`; an empty
// text is no clip. Names are plain file stems (letters, digits, '_', '-',
// '.', not starting with '.'), so a scene or a script cannot point the
// device outside the sounds folder.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class sound_clip {
 public:
  sound_clip() = default;
  // Throws field_error for a name that is not a plain file stem.
  explicit sound_clip(std::string_view name);

  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty(); }
  bool operator==(const sound_clip&) const = default;

  std::string to_field_text() const { return name_; }
  void from_field_text(std::string_view text);

 private:
  std::string name_;
};

bool is_sound_clip_name(std::string_view name);

}  // namespace engine
