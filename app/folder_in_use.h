// The second game on one data folder: it is refused before it touches the
// folder, and the player is told why in their language (a message box in a
// window, a line on standard error headless).
#pragma once

#include <filesystem>

#include "app/options.h"

namespace pelmo_app {

// The exit status of a game refused because another holds its data folder.
inline constexpr int folder_in_use_status = 3;

// The text that tells the player, in Japanese or English.
std::string folder_in_use_text(const std::filesystem::path& dir, bool japanese);

// Tells the player; headless runs and a window that cannot be had write the
// text to standard error.
void tell_folder_in_use(const options& o, const std::filesystem::path& dir);

}  // namespace pelmo_app
