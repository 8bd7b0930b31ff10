// The back end of a run without sound: headless runs, and machines where no
// audio driver opens. Plays nothing, touches no file, never fails.
#pragma once

#include "engine/audio/audio_backend.h"

namespace engine {

class null_backend final : public audio_backend {
 public:
  std::string name() const override { return "null"; }
  bool play(std::string_view, float) override { return true; }
  void set_master_volume(float) override {}
  void set_paused(bool) override {}
  bool play_music(std::string_view, float) override { return true; }
  void set_music_volume(float) override {}
};

}  // namespace engine
