// The player's three settings as the whole process shares them: game speed
// (the global time scale), prize interval (game seconds between drops of a
// stage's regular feeder) and quality level (0, 1 or 2). Only the menu's
// settings sliders write them (their statics `s1`, `s2`, `s3` are these
// values); a stage reads them when it starts. They live here, with the coin
// balance, so that every scene's code reaches them.
//
// All three are 0 until the menu's first frame has run; the game always
// opens in the menu, so a stage never sees them unset. Main thread only.
#pragma once

namespace pelmo {

struct game_settings {
  static inline float game_speed = 0.0f;      // `s1`
  static inline float prize_interval = 0.0f;  // `s2`
  static inline float quality = 0.0f;         // `s3`
};

}  // namespace pelmo
