// The model kit's turned solids and ellipsoids are closed (every edge
// between two places is walked once each way) and shade no vertex twice: a point
// on the axis or a pole is one vertex, not a ring of copies that a
// rasteriser would shade again for every instance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/model_kit.h"

namespace assets {
namespace {

struct solid_case {
  const char* what;
  std::function<void(model_builder&)> build;
};

class model_kit_solid : public ::testing::TestWithParam<std::tuple<solid_case, int>> {
 protected:
  engine::render::mesh_data mesh() const {
    model_builder b(fineness{std::get<1>(GetParam())});
    std::get<0>(GetParam()).build(b);
    return b.take();
  }
};

using place = std::tuple<long, long, long>;

place place_of(glm::vec3 p) {
  const auto q = [](float v) { return std::lround(v * 1e5f); };
  return {q(p.x), q(p.y), q(p.z)};
}

TEST_P(model_kit_solid, is_closed_and_winds_one_way) {
  const auto m = mesh();
  ASSERT_GT(m.triangles(), 0);
  // By place, not by index: a sharp edge is two rows of vertices with
  // their own normals at the same places.
  std::map<std::pair<place, place>, int> edges;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
    for (std::size_t e = 0; e < 3; ++e)
      ++edges[{place_of(m.vertices[m.indices[t + e]].position), place_of(m.vertices[m.indices[t + (e + 1) % 3]].position)}];
  int open = 0, doubled = 0;
  for (const auto& [edge, uses] : edges) {
    if (uses != 1) ++doubled;
    if (!edges.count({edge.second, edge.first})) ++open;
  }
  EXPECT_EQ(open, 0) << "edges bordering one triangle";
  EXPECT_EQ(doubled, 0) << "edges walked the same way twice";
}

TEST_P(model_kit_solid, shades_no_vertex_twice) {
  const auto m = mesh();
  std::set<std::string> seen;
  for (const auto& v : m.vertices) {
    std::string bytes(sizeof v, '\0');
    std::memcpy(bytes.data(), &v, sizeof v);
    EXPECT_TRUE(seen.insert(bytes).second) << "a copy of the vertex at " << v.position.x << " " << v.position.y << " "
                                           << v.position.z;
  }
}

// An ellipsoid reaches its radii on each axis at every level, and a bump
// drawn as a diamond at the coarse level still does.
TEST(model_kit_ellipsoid, reaches_its_radii_at_every_level) {
  const glm::vec3 centre(0.1f, -0.05f, 0.2f);
  for (const glm::vec3 radii : {glm::vec3(0.3f, 0.2f, 0.25f), glm::vec3(0.035f, 0.008f, 0.03f)})
    for (int level = 0; level <= 2; ++level) {
      model_builder b(fineness{level});
      b.ellipsoid(centre, radii, 10, plain(foil(color{1, 1, 1})));
      const auto m = b.take();
      glm::vec3 low(1e9f), high(-1e9f);
      for (const auto& v : m.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
      }
      for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(low[a], centre[a] - radii[a], 1e-5f) << "level " << level << " axis " << a << " radius " << radii[a];
        EXPECT_NEAR(high[a], centre[a] + radii[a], 1e-5f) << "level " << level << " axis " << a << " radius " << radii[a];
      }
    }
}

const finish gold = foil(color{0.9f, 0.7f, 0.2f});

// A band turned with its normals given is lit as they say, not as its
// slope would: level at its foot, turned up at its top, pointing out
// from the axis all round.
TEST(model_kit_lathe_shaded, takes_the_normals_given) {
  model_builder b(fineness{2});
  b.lathe_shaded({{0.35f, -0.03f}, {0.3f, 0.03f}}, {{1.0f, 0.0f}, {0.0f, 2.0f}}, 28, plain(gold), 12);
  const auto m = b.take();
  ASSERT_EQ(m.vertices.size(), 24u);
  for (const auto& v : m.vertices) {
    const glm::vec2 out = glm::normalize(glm::vec2(v.position.x, v.position.z));
    if (v.position.y < 0.0f) {
      EXPECT_NEAR(v.normal.y, 0.0f, 1e-5f);
      EXPECT_NEAR(glm::dot(glm::vec2(v.normal.x, v.normal.z), out), 1.0f, 1e-5f);
    } else {
      EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
    }
  }
  EXPECT_EQ(m.triangles(), 24);
}

INSTANTIATE_TEST_SUITE_P(
    solids, model_kit_solid,
    ::testing::Combine(
        ::testing::Values(
            solid_case{"a smooth turned solid closed at both ends",
                       [](model_builder& b) {
                         b.lathe({{0.0f, -0.5f}, {0.4f, -0.4f}, {0.5f, 0.0f}, {0.3f, 0.4f}, {0.0f, 0.5f}}, 16,
                                 plain(gold));
                       }},
            solid_case{"a coin: sharp edges split its normals",
                       [](model_builder& b) {
                         b.lathe({{0.0f, -0.03f}, {0.35f, -0.03f}, {0.35f, 0.015f}, {0.3f, 0.03f}, {0.0f, 0.016f}}, 28,
                                 plain(gold), {false, true, false, true, false}, 12);
                       }},
            solid_case{"a coin whose side and rim are one band shaded as the curve",
                       [](model_builder& b) {
                         b.lathe({{0.0f, -0.03f}, {0.35f, -0.03f}}, 28, plain(gold), {}, 12);
                         b.lathe_shaded({{0.35f, -0.03f}, {0.3f, 0.03f}}, {{1.0f, 0.0f}, {0.015f, 0.056f}}, 28,
                                        plain(gold), 12);
                         b.lathe({{0.3f, 0.03f}, {0.0f, 0.016f}}, 28, plain(gold), {}, 12);
                       }},
            solid_case{"an ellipsoid", [](model_builder& b) { b.ellipsoid({0, 0.1f, 0}, {0.3f, 0.2f, 0.25f}, 24, plain(gold)); }},
            solid_case{"a bump", [](model_builder& b) { b.ellipsoid({0.1f, 0, 0}, {0.035f, 0.008f, 0.03f}, 10, plain(gold)); }}),
        ::testing::Values(0, 1, 2)));

}  // namespace
}  // namespace assets
