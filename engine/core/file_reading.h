// Reading a whole file, for everything the game loads from disk: scenes,
// templates, pictures, models, settings files, scripts. Anything that is
// not a readable regular file (missing, a folder where the file should be,
// a device, unreadable) is an error with its reason, never an exception:
// the stream library throws from the middle of a read of a folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The file's bytes; nothing, with `error` set to "cannot read PATH: WHY",
// when it cannot be had.
std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::string& error);

}  // namespace engine
