// SDL2_mixer back end: one mixer channel per one-shot, so overlapping sounds
// all reach the mix; more channels are allocated when every one is busy.
// Clips are read from `folder / NAME.wav` on first play and kept until the
// back end closes; a clip that cannot be read is logged once and stays
// silent. Only one may be open per process (SDL2_mixer is global). Main
// thread only; SDL2_mixer's own audio thread does the mixing.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class mixer_backend final : public audio_backend {
 public:
  // Opens the sound card; without one, SDL's dummy driver (sound is mixed
  // but goes nowhere). nullptr, logged, when neither opens.
  static std::unique_ptr<mixer_backend> open(std::filesystem::path folder);
  ~mixer_backend() override;
  mixer_backend(const mixer_backend&) = delete;
  mixer_backend& operator=(const mixer_backend&) = delete;

  std::string name() const override { return "mixer:" + driver_; }
  bool play(std::string_view clip, float volume) override;
  void set_master_volume(float volume) override;
  // Every channel, and the music unless it was paused already (its owner's
  // pause outlasts the application's).
  void set_paused(bool paused) override;
  bool play_music(std::string_view clip, float volume) override;
  void set_music_volume(float volume) override;

 private:
  mixer_backend(std::filesystem::path folder, std::string driver);
  Mix_Chunk* chunk(std::string_view clip);
  int free_channel();

  std::filesystem::path folder_;
  std::string driver_;
  int channels_ = 0;
  bool paused_ = false;
  bool music_was_paused_ = false;
  // nullptr for a clip that could not be read, so it is reported once.
  std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
  Mix_Music* music_ = nullptr;
};

}  // namespace engine
