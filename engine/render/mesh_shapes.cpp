#include "engine/render/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine::render {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

// How finely each detail level divides a shape. Segments around the y axis
// stay a multiple of four, so every level reaches its full size on the x
// and z axes.
struct division {
  int segments;       // points around a ring
  int sphere_steps;   // rings from pole to pole of a sphere
  int capsule_steps;  // rings over each rounded end of a capsule
  int body_steps;     // rings along a wrapped candy's body
  int rounding_steps; // grid lines over each rounded edge of a bar
};

constexpr division division_for(mesh_detail detail) {
  switch (detail) {
    case mesh_detail::full: return {16, 12, 6, 10, 3};
    case mesh_detail::reduced: return {12, 8, 4, 6, 2};
    case mesh_detail::coarse: return {8, 6, 3, 4, 1};
  }
  return {16, 12, 6, 10, 3};
}

using ring = std::vector<glm::vec3>;

// A point of a ring around the y axis; angles grow from +z towards +x, which
// with rings ordered bottom to top makes the triangles below face outwards.
glm::vec3 around_y(float radius, float y, float angle) {
  return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

ring circle(float radius, float y, int segments) {
  ring r(segments);
  for (int j = 0; j < segments; ++j) r[j] = around_y(radius, y, 2.0f * pi * float(j) / float(segments));
  return r;
}

glm::vec3 centroid(const ring& r) {
  glm::vec3 sum(0.0f);
  for (const auto& p : r) sum += p;
  return sum / float(r.size());
}

// Joins consecutive rings (all of the same size) into a smooth surface.
// A ring whose points coincide is a pole; its normal points away from the
// next ring in.
void add_tube(mesh_data& m, const std::vector<ring>& rings) {
  const int count = static_cast<int>(rings.size());
  const int seg = static_cast<int>(rings.front().size());
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (int i = 0; i < count; ++i) {
    const ring& here = rings[i];
    const ring& below = rings[std::max(i - 1, 0)];
    const ring& above = rings[std::min(i + 1, count - 1)];
    for (int j = 0; j < seg; ++j) {
      const glm::vec3 along = here[(j + 1) % seg] - here[(j + seg - 1) % seg];
      const glm::vec3 up = above[j] - below[j];
      glm::vec3 n = glm::cross(along, up);
      if (glm::length(n) < 1e-7f) {
        const ring& next = i == 0 ? rings[1] : rings[count - 2];
        n = here[j] - centroid(next);
      }
      m.vertices.push_back({here[j], glm::normalize(n)});
    }
  }
  for (int i = 0; i + 1 < count; ++i) {
    for (int j = 0; j < seg; ++j) {
      const std::uint32_t a = base + i * seg + j;
      const std::uint32_t b = base + i * seg + (j + 1) % seg;
      const std::uint32_t c = base + (i + 1) * seg + (j + 1) % seg;
      const std::uint32_t d = base + (i + 1) * seg + j;
      m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
    }
  }
}

// A flat lid over a ring around the y axis, facing up (+1) or down (-1).
void add_cap(mesh_data& m, const ring& edge, float facing) {
  const glm::vec3 normal(0.0f, facing, 0.0f);
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({centroid(edge), normal});
  for (const auto& p : edge) m.vertices.push_back({p, normal});
  const auto seg = static_cast<std::uint32_t>(edge.size());
  for (std::uint32_t j = 0; j < seg; ++j) {
    const std::uint32_t p = centre + 1 + j, q = centre + 1 + (j + 1) % seg;
    if (facing > 0)
      m.indices.insert(m.indices.end(), {centre, p, q});
    else
      m.indices.insert(m.indices.end(), {centre, q, p});
  }
}

// A closed frustum standing on the y axis, height 1.
mesh_data frustum(float bottom_radius, float top_radius, const division& d) {
  mesh_data m;
  const ring bottom = circle(bottom_radius, -0.5f, d.segments), top = circle(top_radius, 0.5f, d.segments);
  add_tube(m, {bottom, top});
  add_cap(m, bottom, -1.0f);
  add_cap(m, top, 1.0f);
  return m;
}

// Rings of a sphere of `radius` centred at height `centre_y`, from latitude
// `from` to `to` (radians, -pi/2 is the bottom pole).
void add_sphere_rings(std::vector<ring>& rings, float radius, float centre_y, float from,
                      float to, int steps, int segments) {
  for (int k = 0; k <= steps; ++k) {
    const float lat = from + (to - from) * float(k) / float(steps);
    rings.push_back(circle(radius * std::cos(lat), centre_y + radius * std::sin(lat), segments));
  }
}

mesh_data sphere(const division& d) {
  std::vector<ring> rings;
  add_sphere_rings(rings, 0.5f, 0.0f, -pi / 2, pi / 2, d.sphere_steps, d.segments);
  mesh_data m;
  add_tube(m, rings);
  return m;
}

mesh_data capsule(const division& d) {
  constexpr float radius = 0.25f;
  std::vector<ring> rings;
  add_sphere_rings(rings, radius, -0.5f + radius, -pi / 2, 0.0f, d.capsule_steps, d.segments);
  add_sphere_rings(rings, radius, 0.5f - radius, 0.0f, pi / 2, d.capsule_steps, d.segments);
  mesh_data m;
  add_tube(m, rings);
  return m;
}

// A wrapper end from its tip (s = 0, at |y| = 0.5) to the neck (s = 1, at
// |y| = 0.25): a flattened fan of pleats that twist towards the neck. A ring
// of fewer points has fewer pleats, so that they never fold onto each
// other's samples.
ring wrapper_ring(float s, float side, int segments) {
  // Radius along the end: out from the tip, widest near it, narrowing to
  // the neck.
  static constexpr float at[] = {0.0f, 0.04f, 0.1f, 0.3f, 0.55f, 0.8f, 1.0f};
  static constexpr float radius[] = {0.0f, 0.3f, 0.4f, 0.3f, 0.17f, 0.08f, 0.055f};
  int k = 0;
  while (k + 2 < int(std::size(at)) && s > at[k + 1]) ++k;
  const float t = (s - at[k]) / (at[k + 1] - at[k]);
  const float r = radius[k] + (radius[k + 1] - radius[k]) * t;
  const float pleat = 0.2f * (1.0f - s);
  const float flatten = 0.45f + 0.55f * s * s;
  const float y = side * (0.5f - 0.25f * s);
  const float pleats = float(segments / 2 - 1);
  ring out(segments);
  for (int j = 0; j < segments; ++j) {
    const float angle = 2.0f * pi * float(j) / float(segments);
    glm::vec3 p = around_y(r * (1.0f + pleat * std::cos(pleats * angle + 2.5f * s * side)), y, angle);
    p.z *= flatten;
    out[j] = p;
  }
  return out;
}

// Where the rings of a wrapper end lie, tip (0) to neck (1), per level.
// Every level keeps a ring at 0.8, where the end has narrowed to the neck's
// width: without it the step from the wide wrapper to the neck turns the
// neck's normals towards the body, against the shoulder beside them.
std::vector<float> wrapper_steps(mesh_detail detail) {
  switch (detail) {
    case mesh_detail::full: return {0.0f, 0.04f, 0.1f, 0.2f, 0.3f, 0.42f, 0.55f, 0.68f, 0.8f, 1.0f};
    case mesh_detail::reduced: return {0.0f, 0.04f, 0.12f, 0.3f, 0.55f, 0.8f, 1.0f};
    case mesh_detail::coarse: return {0.0f, 0.04f, 0.1f, 0.4f, 0.8f, 1.0f};
  }
  return {0.0f, 1.0f};
}

mesh_data wrapped_candy(mesh_detail detail) {
  const division d = division_for(detail);
  const std::vector<float> end_steps = wrapper_steps(detail);
  std::vector<ring> rings;
  for (float s : end_steps) rings.push_back(wrapper_ring(s, -1.0f, d.segments));
  // The body: an ellipsoid a little longer than the space between the
  // necks, so that it meets each neck with a small waist.
  for (int k = 0; k <= d.body_steps; ++k) {
    const float y = -0.25f * std::cos(pi * float(k) / float(d.body_steps));
    const float q = y / 0.27f;
    rings.push_back(circle(0.21f * std::sqrt(1.0f - q * q), y, d.segments));
  }
  for (auto it = end_steps.rbegin(); it != end_steps.rend(); ++it) rings.push_back(wrapper_ring(*it, 1.0f, d.segments));
  mesh_data m;
  add_tube(m, rings);
  // Lay the candy along x: a quarter turn about z keeps the winding.
  for (auto& v : m.vertices) {
    v.position = {v.position.y, -v.position.x, v.position.z};
    v.normal = {v.normal.y, -v.normal.x, v.normal.z};
  }
  return m;
}

// The unit cube with its edges rounded by `radius` (0: sharp), each face a
// grid whose points are pushed out from an inner box. `steps` grid lines
// per rounded edge.
mesh_data rounded_box(float radius, int steps) {
  const float inner = 0.5f - radius;
  std::vector<float> coords;
  if (radius <= 0.0f) {
    coords = {-0.5f, 0.5f};
  } else {
    // Even angles around the rounding: from the face's middle outwards.
    std::vector<float> side;
    for (int k = 0; k <= steps; ++k) side.push_back(inner + radius * std::tan(pi / 4 * float(k) / float(steps)));
    for (auto it = side.rbegin(); it != side.rend(); ++it) coords.push_back(-*it);
    coords.insert(coords.end(), side.begin(), side.end());
  }
  struct face {
    glm::vec3 normal, t1, t2;  // cross(t1, t2) == normal, so the grid winds outwards
  };
  static constexpr face faces[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  mesh_data m;
  const auto n = static_cast<std::uint32_t>(coords.size());
  for (const auto& f : faces) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (float a : coords) {
      for (float b : coords) {
        const glm::vec3 p = f.normal * 0.5f + f.t1 * a + f.t2 * b;
        if (radius <= 0.0f) {
          m.vertices.push_back({p, f.normal});
          continue;
        }
        const glm::vec3 core = glm::clamp(p, glm::vec3(-inner), glm::vec3(inner));
        const glm::vec3 out = glm::normalize(p - core);
        m.vertices.push_back({core + out * radius, out});
      }
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
      for (std::uint32_t j = 0; j + 1 < n; ++j) {
        const std::uint32_t a = base + i * n + j, b = base + (i + 1) * n + j;
        const std::uint32_t c = base + (i + 1) * n + j + 1, d = base + i * n + j + 1;
        m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
      }
    }
  }
  return m;
}

}  // namespace

mesh_data build_mesh(mesh_kind kind, mesh_detail detail) {
  const division d = division_for(detail);
  switch (kind) {
    case mesh_kind::box: return rounded_box(0.0f, 0);
    case mesh_kind::cylinder: return frustum(0.5f, 0.5f, d);
    case mesh_kind::sphere: return sphere(d);
    case mesh_kind::capsule: return capsule(d);
    case mesh_kind::cup: return frustum(0.35f, 0.5f, d);
    case mesh_kind::wrapped_candy: return wrapped_candy(detail);
    case mesh_kind::rounded_bar: return rounded_box(0.15f, d.rounding_steps);
  }
  return {};
}

bool has_detail_levels(mesh_kind kind) { return kind != mesh_kind::box; }

mesh_detail detail_for_size(float pixels) {
  if (pixels >= full_detail_pixels) return mesh_detail::full;
  if (pixels >= reduced_detail_pixels) return mesh_detail::reduced;
  return mesh_detail::coarse;
}

}  // namespace engine::render
