// Helpers for the audio tests: a scratch sounds folder with WAV files of a
// constant level (so the mix can be checked sample by sample), and a
// behaviour that holds a clip and a source the way the game's do.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/world.h"

namespace audio_test {

class jukebox : public engine::behaviour {
  PELMO_COMPONENT(jukebox)
 public:
  engine::sound_clip tore;
  engine::ref<engine::sound_source> tama;
  void describe(engine::fields& f) override {
    f("tore", tore);
    f("tama", tama);
    f.op("wa", [this] { tama->play_one_shot(tore); });
  }
};

// A folder of its own under the system's temporary folder, removed with it.
class scratch_folder {
 public:
  explicit scratch_folder(const std::string& name);
  ~scratch_folder();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path sounds() const { return path_ / "sounds"; }
  // sounds()/NAME.wav: mono, 16-bit, 44100 Hz, every sample `level`.
  void write_level_wav(const std::string& name, std::int16_t level, double seconds) const;

 private:
  std::filesystem::path path_;
};

// Waits until `file` holds at least `bytes`, or `limit` has passed.
void wait_for_size(const std::filesystem::path& file, std::uintmax_t bytes,
                   std::chrono::milliseconds limit);

// Every sample of a raw 16-bit native-endian file.
std::vector<std::int16_t> read_samples(const std::filesystem::path& file);

}  // namespace audio_test
