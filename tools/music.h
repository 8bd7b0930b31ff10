// The game's two background music loops, synthesised like the effects:
// music_menu (calm: a pad, a marimba, a soft bass, 96 beats a minute) and
// music_stage (bright: bells, bass, a light beat, 124 beats a minute). Each
// is a whole number of bars long, and every note that rings past the end
// is folded back onto the start, so the loop joins without a click or a
// gap. Mono, quieter than the effects (peaking at music_peak), so that the
// effects always sound over it.
#pragma once

#include <vector>

#include "tools/sounds.h"

namespace assets {

inline constexpr float music_peak = 0.45f;

std::vector<named_sound> synthesise_music();

}  // namespace assets
