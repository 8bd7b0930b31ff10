// The shapes the renderer knows. Each is unit-sized: it fits the cube from
// -0.5 to 0.5 on every axis, centred on the origin, and the model matrix of
// an instance scales it to size. Round shapes stand on the y axis.
//
//   box            the unit cube
//   cylinder       diameter 1, height 1, 16 segments (a flat disc or a coin
//                  is a short cylinder)
//   sphere         diameter 1
//   capsule        diameter 0.5, height 1: a cylinder with half-sphere ends
//   cup            a closed frustum: diameter 0.7 at the bottom, 1 at the top
//   wrapped_candy  a round body along x with a twisted wrapper end each side
//   rounded_bar    the unit cube with rounded edges (radius 0.15)
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::render {

enum class mesh_kind : std::uint8_t {
  box,
  cylinder,
  sphere,
  capsule,
  cup,
  wrapped_candy,
  rounded_bar,
};

inline constexpr int mesh_kind_count = 7;

// "box", "cylinder", ... as scene files write them.
std::string_view mesh_kind_name(mesh_kind kind);
std::optional<mesh_kind> mesh_kind_from_name(std::string_view name);

}  // namespace engine::render
