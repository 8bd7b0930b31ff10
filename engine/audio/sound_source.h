// A sound source: the component through which a behaviour plays sounds
// (`bota`, `tama`). Each one-shot gets a mixer channel of its own, so a new
// shot never cuts off the source's earlier ones, and a shot plays to its end
// even if the source's object is hidden or destroyed meanwhile.
//
// Scene fields: `volume` (0 to 1, default 1). Plays go through the world's
// audio_device service; in a world without one, playing does nothing.
// Main thread only.
#pragma once

#include "engine/audio/sound_clip.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"

namespace engine {

class sound_source : public component {
  PELMO_COMPONENT(sound_source)
 public:
  float volume = 1.0f;

  void describe(fields& f) override { f("volume", volume); }

  // Plays `clip` once at volume x volume_scale. An empty clip is a set-up
  // fault: it is logged and nothing plays.
  void play_one_shot(const sound_clip& clip, float volume_scale = 1.0f);
};

}  // namespace engine
