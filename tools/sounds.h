// The game's sound effects, synthesised: each short, mono, and peaking at
// sound_peak (about -4 dBFS) so that none clips, even when several overlap
// less than the raw sum would suggest.
#pragma once

#include <string>
#include <vector>

#include "tools/synth.h"

namespace assets {

inline constexpr float sound_peak = 0.63f;

struct named_sound {
  std::string name;  // file name without ".wav"
  samples data;
};

// catch, button, play, slide1, slide2, unlock, effect, coin.
std::vector<named_sound> synthesise_sounds();

}  // namespace assets
