// The audio device: the service through which sound sources play one-shot
// sounds (world.set_service<audio_device>). It owns the back end and keeps a
// record of the sounds asked for, which headless runs, tests and the
// automation read to check that a sound played.
//
// Opening never fails and never throws: with `output::sound_card` it opens
// SDL2_mixer on the sound card, else on SDL's dummy driver, else it falls
// back to the null back end (all logged); `output::none` (headless runs)
// goes straight to the null back end. Only one device may be open per
// process. Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/sound_clip.h"
#include "engine/core/world.h"

namespace engine {

class audio_backend;

class audio_device {
 public:
  enum class output { sound_card, none };

  // `sounds`: the folder that holds NAME.wav for every clip.
  audio_device(std::filesystem::path sounds, output out);
  ~audio_device();
  audio_device(const audio_device&) = delete;
  audio_device& operator=(const audio_device&) = delete;

  // The generated sounds folder of a world's assets.
  static std::filesystem::path sounds_folder(const asset_paths& paths) {
    return paths.generated / "sounds";
  }

  // "mixer:DRIVER" or "null".
  std::string back_end() const;
  // True while SDL2_mixer mixes (on the sound card, or on SDL's dummy or
  // disk driver); false on the null back end.
  bool mixing() const { return mixing_; }

  // Starts `clip` at `volume` (0 to 1, before the master volume) on a
  // channel of its own, so it overlaps whatever is playing. An empty clip
  // plays nothing. Every clip asked for is recorded, even where the back
  // end cannot play it (that failure is logged).
  void play(const sound_clip& clip, float volume);

  // Loops `clip` as the background music at `volume` (0 to 1, before the
  // master volume), in place of the music before; asking again for the
  // music that is playing changes only its volume, so it runs on across a
  // scene load. An empty clip stops the music.
  void play_music(const sound_clip& clip, float volume);
  // The music playing (or held by a pause); empty when there is none.
  const std::string& music() const { return music_; }
  float music_volume() const { return music_volume_; }

  // While paused, what sounds is held where it is (the application went to
  // the background), the music too; resuming lets it go on. Plays asked for
  // meanwhile are recorded but not sounded.
  void set_paused(bool paused);
  bool paused() const { return paused_; }

  float master_volume() const { return master_volume_; }
  void set_master_volume(float volume);

  // The record of plays since start (or the last clear_record).
  int times_played(std::string_view clip) const;
  int total_played() const { return total_played_; }
  // Empty before the first play.
  const std::string& last_played() const { return last_played_; }
  void clear_record();

 private:
  std::unique_ptr<audio_backend> backend_;
  bool mixing_ = false;
  float master_volume_ = 1.0f;
  bool paused_ = false;
  std::map<std::string, int, std::less<>> played_;
  std::string last_played_;
  int total_played_ = 0;
  std::string music_;
  float music_volume_ = 0.0f;
};

}  // namespace engine
