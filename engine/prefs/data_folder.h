// Where the game keeps its data on this machine, and making that folder.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

// $XDG_DATA_HOME/pelmo when XDG_DATA_HOME is an absolute path, else
// ~/.local/share/pelmo; empty when no home folder is known.
std::filesystem::path default_data_dir();

// Creates `dir` and any missing parent, each new folder private to the user
// (0700); folders that already exist keep their permissions. Empty on
// success, else why it failed, naming the folder.
std::string make_private_folder(const std::filesystem::path& dir);

}  // namespace engine
