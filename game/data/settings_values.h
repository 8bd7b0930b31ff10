// The three player settings, shared by the whole process: game speed `s1`
// (the global time scale), prize interval `s2` (game seconds between drops
// of the regular feeder) and quality `s3` (0, 1 or 2). Written only by the
// menu's settings sliders (their statics `sliderr::s1`, `silderr2::s2`,
// `silderr3::s3` are these), read by the stage's feeders.
#pragma once

namespace pelmo {

struct settings_values {
  static float s1;
  static float s2;
  static float s3;
};

}  // namespace pelmo
