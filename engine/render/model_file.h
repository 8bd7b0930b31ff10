// Generated models: meshes with their own colours and surfaces, written by
// the asset tool at build time and read by the game (docs/assets.md has the
// format). A model has one to three levels of detail, the first the finest;
// each level is a closed mesh in the model's own frame, in world units
// (a model is not unit-sized: it is drawn at its own size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/mesh_shapes.h"

namespace engine::render {

struct model_data {
  std::vector<mesh_data> levels;  // finest first; 1 to max_model_levels
};

inline constexpr int max_model_levels = 3;
// Bounds a file must keep, so a damaged one cannot ask for unbounded memory.
inline constexpr std::uint32_t max_model_vertices = 1u << 18;
inline constexpr std::uint32_t max_model_indices = 3u << 19;

// The bytes of a model file.
std::vector<std::byte> encode_model(const model_data& model);

// The model in `bytes`, or nullopt with the reason in `why`: a wrong magic
// or version, a level count outside 1..3, counts beyond the bounds, an
// index past its level's vertices, a non-finite position, a size that does
// not match the counts.
std::optional<model_data> decode_model(std::span<const std::byte> bytes, std::string& why);

// Every "*.model" file of `folder`, by file name without the extension.
// A file that does not decode is logged (naming it) and left out.
struct named_model {
  std::string name;
  model_data model;
};
std::vector<named_model> load_model_folder(const std::filesystem::path& folder);

}  // namespace engine::render
