// Writing finished pictures to disk as PNG.
#pragma once

#include <filesystem>

#include "tools/canvas.h"

namespace assets {

// False (and an error logged) when the file cannot be written.
bool write_png(const std::filesystem::path& path, const canvas& picture);

}  // namespace assets
