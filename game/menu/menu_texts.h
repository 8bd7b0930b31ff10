// The menu's localised texts: entries 1 to 64 of the menu controller's text
// table `honyaku`, in Japanese and English, and which text each of the
// menu's 91 localised labels shows.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pelmo {

inline constexpr int last_menu_text = 64;
inline constexpr int menu_label_count = 91;

// Writes entries 1..64 in the chosen language, growing the table to 65
// entries if it is shorter; entry 0 and entries beyond 64 are left alone.
void fill_menu_texts(std::vector<std::string>& honyaku, bool japanese);

// The text entry that label k (0..90) of `honyakuyou` shows; 0 (the empty
// entry) for any other number.
int menu_label_text(int label);

// The title images' sprites, 0..3; the language suffix "_jp" or "_en"
// follows.
inline constexpr std::array<std::string_view, 4> title_sprite_bases = {"op_title", "op_start",
                                                                       "op_opt", "op_cole"};

}  // namespace pelmo
