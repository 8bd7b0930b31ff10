// The game's sound effects, synthesised: each short and mono, normalised to
// peak at sound_peak (about -4 dBFS), safely under a -3 dBFS ceiling.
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

// catch, button, play, slide1, slide2, unlock, effect, coin, and the coins
// dropping over the ledge, coin_drop1 to coin_drop3.
std::vector<named_sound> synthesise_sounds();

}  // namespace assets
