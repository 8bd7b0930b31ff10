// The asset tool: draws every picture, builds every model and synthesises
// every sound the game
// loads, into one output folder:
//   atlas.png, atlas.json   the sprite atlas "atlas" (see docs/assets.md)
//   sounds/NAME.wav         44.1 kHz 16-bit mono sound effects and the two
//                           music loops (music_menu, music_stage)
//   models/NAME.model       the 3D models of the prizes and the machine
//   server/app/pelmo.png    the promotion picture served by the web server
//   icons/pelmo-N.png       the game's icon, N x N pixels for each of icon_sizes
// Runs without a display; needs only a font that covers Japanese.
#pragma once

#include <filesystem>
#include <string>

namespace assets {

// Writes all outputs into out_dir, creating folders as needed and replacing
// earlier outputs. False (and an error logged) on any failure; a font that
// cannot be opened fails before anything is written.
bool generate_assets(const std::filesystem::path& out_dir, const std::string& font_path);

}  // namespace assets
