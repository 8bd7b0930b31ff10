// What the host tells the game about the device: language, screen size and
// safe area, quality level and target frame rate. Set by the application at
// start-up (and on window resize); read by behaviours and engine parts.
#pragma once

#include <string>

namespace engine {

// A rectangle in screen pixels, origin at the bottom-left.
struct screen_rect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct platform_info {
  // "ja" or another language code (only "ja" matters to the game).
  std::string language = "en";
  int screen_width = 1080;
  int screen_height = 1920;
  screen_rect safe_area{0, 0, 1080, 1920};
  bool safe_area_overridden = false;
  int quality_level = 2;
  int target_frame_rate = 60;
  bool headless = false;

  bool is_japanese() const { return language == "ja"; }
};

// The language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order of
// precedence ("ja_JP.UTF-8" -> "ja"); "en" when none names one.
std::string system_language_from_environment();

}  // namespace engine
