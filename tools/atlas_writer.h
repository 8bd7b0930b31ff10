// Writes one sprite atlas: name.png holding every picture, and name.json
// mapping each sprite name to {"x","y","w","h"} in pixels, origin top-left.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/named_picture.h"

namespace assets {

inline constexpr int atlas_max_side = 4096;

// False (and an error logged) when the pictures do not fit, a name repeats
// or a file cannot be written.
bool write_atlas(const std::filesystem::path& dir, const std::string& name,
                 const std::vector<named_picture>& sprites);

}  // namespace assets
