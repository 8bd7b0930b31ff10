// Where the game finds its scenes, templates and generated pictures and
// sounds: beside the program when it is installed (PREFIX/bin/pelmo reads
// PREFIX/share/pelmo, wherever PREFIX is), else in the source and build
// trees it was built from. PELMO_ASSETS_DIR and PELMO_GENERATED_DIR point
// it at other copies.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/world.h"

namespace pelmo_app {

// The installed data folder that belongs to the program at `program`, when
// there is one (it holds scenes/saisyo.json).
std::optional<std::filesystem::path> installed_data_dir(const std::filesystem::path& program);

// The running program's own file.
std::filesystem::path running_program();

engine::asset_paths default_asset_paths();

// Where the player's data lives: the --data-dir option, else the system's
// place for it (engine::default_data_dir).
std::filesystem::path player_data_dir(const std::optional<std::string>& data_dir_option);

}  // namespace pelmo_app
