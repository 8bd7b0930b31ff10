/*
 * Converts between a mesh_kind and its name through one table indexed by the enum's value.
 */
#include "engine/render/mesh_kind.h"

#include <array>

namespace engine::render {
namespace {

// Must keep the enum's order: "cup" is entry 4 because mesh_kind::cup is 4.
constexpr std::array<std::string_view, mesh_kind_count> names = {
    "box", "cylinder", "sphere", "capsule", "cup", "wrapped_candy", "rounded_bar",
};

}  // namespace

std::string_view mesh_kind_name(mesh_kind kind) { return names[static_cast<std::size_t>(kind)]; }

std::optional<mesh_kind> mesh_kind_from_name(std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<mesh_kind>(i);
  return std::nullopt;
}

}  // namespace engine::render
