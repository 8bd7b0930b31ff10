// Writing finished pictures to disk as PNG.
#pragma once

#include <filesystem>

#include "engine/render/image.h"
#include "tools/canvas.h"

namespace assets {

// False (and an error logged) when the file cannot be written.
bool write_png(const std::filesystem::path& path, const canvas& picture);
// The same for a picture already in 8-bit RGBA.
bool write_rgba_png(const std::filesystem::path& path, const engine::render::rgba_image& picture);
// The canvas in 8-bit RGBA, as write_png stores it.
engine::render::rgba_image rgba_of(const canvas& picture);

}  // namespace assets
