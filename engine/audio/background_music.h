// Background music: when its scene starts, `clip` (a sound made by the
// asset tool, NAME.wav in the sounds folder) loops as the music at `volume`
// (0 to 1), in place of whatever music played before; a scene that asks
// for the music already playing lets it run on. Sound effects play at their
// own volumes over it. The music stops with everything else when the
// application goes to the background (audio_device::set_paused) and goes
// on when it comes back.
//
// Scene fields: `clip`, `volume` (default 0.35). In a world without an
// audio device it does nothing. Main thread only.
#pragma once

#include "engine/audio/sound_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace engine {

class background_music : public behaviour {
  PELMO_COMPONENT(background_music)
 public:
  sound_clip clip;
  float volume = 0.35f;

  void describe(fields& f) override {
    f("clip", clip);
    f("volume", volume);
  }
  void start() override;
};

}  // namespace engine
