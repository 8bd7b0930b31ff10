// The stage screen's localised texts: entries 1 to 22 and 100 to 104 of the
// stage controller's text table (the prize names, entries 23 to 88, come
// from the prize catalogue), and the base names of its localised sprites.
#pragma once

#include <array>
#include <string_view>

namespace pelmo {

struct stage_text {
  int entry;
  std::string_view japanese;
  std::string_view english;
};

// Entries 1..22 and 100..104, in that order.
const std::array<stage_text, 27>& stage_texts();

// Sprites 0..9 of the stage screen; the language suffix "_jp" or "_en"
// follows.
inline constexpr std::array<std::string_view, 10> stage_sprite_bases = {
    "cam_ops", "ui_syoumen", "ui_yoko", "ui_migi", "ui_otosu",
    "main_start", "main_kei", "main_kane", "ui_kaihou_ki", "ui_kaihou_ao"};

}  // namespace pelmo
