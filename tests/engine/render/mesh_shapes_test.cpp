// Every mesh must be closed and wind outwards, or back-face culling opens
// holes in it; and it must fit the unit cube, or scaled instances come out
// the wrong size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>

#include "engine/render/mesh_shapes.h"

namespace engine::render {
namespace {

using point_key = std::tuple<long, long, long>;

// Rounds to steps of 1/10000, so 0.25 becomes 2500, and corners that differ only by float error
// get the same key. Negative zero and zero also meet at 0.
point_key key_of(glm::vec3 p) {
  auto q = [](float v) { return std::lround(v * 1e4f); };
  return {q(p.x), q(p.y), q(p.z)};
}

struct shape_case {
  mesh_kind kind;
  glm::vec3 extent;  // half-size the mesh reaches on each axis
};

// Every shape at every level of detail.
class mesh_shape : public ::testing::TestWithParam<std::tuple<shape_case, mesh_detail>> {
 protected:
  mesh_data mesh() const { return build_mesh(std::get<0>(GetParam()).kind, std::get<1>(GetParam())); }
  glm::vec3 extent() const { return std::get<0>(GetParam()).extent; }
};

TEST_P(mesh_shape, fits_the_unit_cube_and_reaches_its_stated_size) {
  // The this-> is needed: inside its own initialiser the name mesh already means the local
  // variable.
  const auto mesh = this->mesh();
  ASSERT_GT(mesh.triangles(), 0);
  glm::vec3 reach(0.0f);
  for (const auto& v : mesh.vertices) {
    reach = glm::max(reach, glm::abs(v.position));
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  EXPECT_LE(std::max({reach.x, reach.y, reach.z}), 0.5f + 1e-5f);
  // A flat-sided round shape may fall a little short of its curve, hence the slack: 0.42 accepts
  // roughly 0.40 to 0.44. The upper bound above stays tight.
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(reach[axis], extent()[axis], 0.02f) << "axis " << axis;
}

TEST_P(mesh_shape, triangles_face_the_way_their_normals_point) {
  const auto mesh = this->mesh();
  int wrong = 0;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const auto& a = mesh.vertices[mesh.indices[t]];
    const auto& b = mesh.vertices[mesh.indices[t + 1]];
    const auto& c = mesh.vertices[mesh.indices[t + 2]];
    // The cross product points to the side from which the corners run counter-clockwise, and its
    // length is twice the triangle's area.
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) < 1e-8f) continue;  // a sliver at a pole
    // The three corner normals are summed because on a smooth surface each leans its own way. A
    // face at right angles to the sum counts as wrong too.
    if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

TEST_P(mesh_shape, is_closed) {
  // Each edge of a closed surface is shared by exactly two triangles, once
  // in each direction.
  const auto mesh = this->mesh();
  // Keyed by position rather than by vertex index, so vertices that share a place but not a normal
  // still join their triangles.
  std::map<std::pair<point_key, point_key>, int> edges;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const point_key k[3] = {key_of(mesh.vertices[mesh.indices[t]].position),
                            key_of(mesh.vertices[mesh.indices[t + 1]].position),
                            key_of(mesh.vertices[mesh.indices[t + 2]].position)};
    // A triangle with two equal corners covers nothing, yet its edges would be counted: A, A, C
    // adds A to C and C to A once more, and the real neighbours along that edge would then look
    // doubled.
    if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;
    for (int e = 0; e < 3; ++e) ++edges[{k[e], k[(e + 1) % 3]}];
  }
  int open = 0;
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    // A count above one means two triangles run along the edge in the same direction, as when one
    // of them is flipped. A missing reverse means a hole: taking one triangle out of a closed mesh
    // leaves its three neighbours' edges unmatched, so open becomes 3.
    if (count != 1 || back == edges.end() || back->second != 1) ++open;
  }
  EXPECT_EQ(open, 0);
}

std::string detail_name(mesh_detail detail) {
  switch (detail) {
    case mesh_detail::full: return "full";
    case mesh_detail::reduced: return "reduced";
    case mesh_detail::coarse: return "coarse";
  }
  return "unknown";
}

// Combine pairs seven shapes with three levels, 21 cases for each TEST_P above. A new kind has to
// be added here by hand, unlike in the loops below, which run up to mesh_kind_count.
INSTANTIATE_TEST_SUITE_P(
    every_kind, mesh_shape,
    ::testing::Combine(::testing::Values(shape_case{mesh_kind::box, {0.5f, 0.5f, 0.5f}},
                      shape_case{mesh_kind::cylinder, {0.5f, 0.5f, 0.5f}},
                      shape_case{mesh_kind::sphere, {0.5f, 0.5f, 0.5f}},
                      shape_case{mesh_kind::capsule, {0.25f, 0.5f, 0.25f}},
                      shape_case{mesh_kind::cup, {0.5f, 0.5f, 0.5f}},
                      shape_case{mesh_kind::wrapped_candy, {0.5f, 0.42f, 0.21f}},
                      shape_case{mesh_kind::rounded_bar, {0.5f, 0.5f, 0.5f}}),
                       ::testing::Values(mesh_detail::full, mesh_detail::reduced, mesh_detail::coarse)),
    [](const auto& info) {
      // GoogleTest wants these names unique and made of letters, digits and underscores; the
      // level's suffix keeps one shape's three cases apart.
      return std::string(mesh_kind_name(std::get<0>(info.param).kind)) + "_" + detail_name(std::get<1>(info.param));
    });

TEST(mesh_detail_levels, each_level_down_has_fewer_triangles_except_the_box) {
  for (int k = 0; k < mesh_kind_count; ++k) {
    const auto kind = static_cast<mesh_kind>(k);
    const int full = build_mesh(kind, mesh_detail::full).triangles();
    const int reduced = build_mesh(kind, mesh_detail::reduced).triangles();
    const int coarse = build_mesh(kind, mesh_detail::coarse).triangles();
    // Kinds without levels must give the same count at each detail, so asking for a lower one is
    // harmless.
    if (!has_detail_levels(kind)) {
      EXPECT_EQ(reduced, full) << mesh_kind_name(kind);
      EXPECT_EQ(coarse, full) << mesh_kind_name(kind);
      continue;
    }
    EXPECT_LT(reduced, full) << mesh_kind_name(kind);
    EXPECT_LT(coarse, reduced) << mesh_kind_name(kind);
  }
}

TEST(mesh_detail_levels, follow_the_size_on_the_picture) {
  // Both thresholds belong to the finer level: exactly full_detail_pixels is still full, half a
  // pixel less is reduced.
  const std::pair<float, mesh_detail> cases[] = {
      {500.0f, mesh_detail::full},     {full_detail_pixels, mesh_detail::full},
      {full_detail_pixels - 0.5f, mesh_detail::reduced}, {reduced_detail_pixels, mesh_detail::reduced},
      {reduced_detail_pixels - 0.5f, mesh_detail::coarse}, {0.0f, mesh_detail::coarse},
  };
  for (const auto& [pixels, detail] : cases) EXPECT_EQ(detail_for_size(pixels), detail) << pixels << " pixels";
}

TEST(mesh_kind_names, read_back_and_refuse_unknown_names) {
  for (int k = 0; k < mesh_kind_count; ++k) {
    const auto kind = static_cast<mesh_kind>(k);
    // Two kinds sharing a name would fail here, since the name can lead back to only one of them.
    EXPECT_EQ(mesh_kind_from_name(mesh_kind_name(kind)), kind);
  }
  EXPECT_FALSE(mesh_kind_from_name("disc").has_value());
}

}  // namespace
}  // namespace engine::render
