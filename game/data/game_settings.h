// The player's three settings as the whole process shares them: game speed
// (the global time scale), prize interval (game seconds between drops of a
// stage's regular feeder) and quality level (0, 1 or 2). Only the menu's
// settings sliders write them (their statics `s1`, `s2`, `s3` are these
// values); a stage reads them when it starts. They live here, with the coin
// balance, so that every scene's code reaches them.
//
// They start at the stored defaults ("TEST" 1, "TEST2" 1, "TEST3" 2), which
// the menu replaces with the stored settings as it loads; a stage entered
// without the menu (a QA start with --scene) plays at the defaults. Main
// thread only.
#pragma once

namespace pelmo {

struct game_settings {
  static inline float game_speed = 1.0f;      // `s1`
  static inline float prize_interval = 1.0f;  // `s2`
  static inline float quality = 2.0f;         // `s3`
};

}  // namespace pelmo
