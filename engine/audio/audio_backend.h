// What the audio device needs of a back end: start a clip on a channel of
// its own. Implemented by mixer_backend (SDL2_mixer) and null_backend
// (plays nothing). Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// A volume brought into 0 to 1; NaN reads as silence.
inline float unit_volume(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

class audio_backend {
 public:
  virtual ~audio_backend() = default;
  // "mixer:pulseaudio", "mixer:dummy", "null"...
  virtual std::string name() const = 0;
  // Starts `clip` at `volume` (0 to 1) without stopping anything already
  // playing. False, with the reason logged, when it cannot be played.
  virtual bool play(std::string_view clip, float volume) = 0;
  // Scales everything played, 0 to 1.
  virtual void set_master_volume(float volume) = 0;
  // Holds everything that sounds where it is, or lets it go on.
  virtual void set_paused(bool paused) = 0;
  // Loops `clip` as the music, in place of any music before; an empty clip
  // stops it. False, logged, when it cannot be played.
  virtual bool play_music(std::string_view clip, float volume) = 0;
  virtual void set_music_volume(float volume) = 0;
};

}  // namespace engine
