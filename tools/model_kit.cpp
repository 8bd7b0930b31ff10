#include "tools/model_kit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

std::uint8_t byte_of(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

glm::vec3 around_y(float radius, float y, float angle) {
  return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

}  // namespace

int fineness::around(int full, int least) const {
  // Full, a half, a quarter; never fewer than 8, and a multiple of four so
  // every level reaches its full size on the x and z axes. The coarser
  // levels are what a machine full of prizes draws (a prize 30 to 90 pixels
  // across), where a software rasteriser pays for every triangle whatever
  // its size: a prize's reduced level is a few hundred triangles.
  const float scale = level <= 0 ? 1.0f : level == 1 ? 0.5f : 0.25f;
  const int n = std::max(least, int(std::lround(float(full) * scale)));
  return (n + 3) / 4 * 4;
}

int fineness::rows(int full) const { return std::max(1, full >> std::clamp(level, 0, 2)); }

void model_builder::push(const glm::mat4& m) { stack_.push_back(stack_.back() * m); }

void model_builder::pop() {
  if (stack_.size() > 1) stack_.pop_back();
}

void model_builder::add(glm::vec3 local, glm::vec3 normal, const finish& f) {
  const glm::mat4& m = stack_.back();
  const glm::vec3 at = glm::vec3(m * glm::vec4(local, 1.0f));
  const glm::vec3 n = glm::normalize(glm::transpose(glm::inverse(glm::mat3(m))) * normal);
  engine::render::mesh_vertex v{at, n};
  v.colour = {byte_of(f.tint.r), byte_of(f.tint.g), byte_of(f.tint.b), 255};
  v.surface = {byte_of(f.gloss), byte_of(f.metal), 0, 0};
  mesh_.vertices.push_back(v);
}

void model_builder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const auto& va = mesh_.vertices[a];
  const auto& vb = mesh_.vertices[b];
  const auto& vc = mesh_.vertices[c];
  const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  if (glm::dot(face, face) < 1e-14f) return;  // a sliver at a pole: nothing to draw
  // Wound so the face points the way its vertices' normals do: outwards.
  if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void model_builder::lathe_rippled(const std::vector<glm::vec2>& profile, int segments,
                                  const std::function<float(float)>& ripple, const painter& paint, int least) {
  turn(profile, {}, segments, ripple, paint, least);
}

void model_builder::lathe_shaded(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals,
                                 int segments, const painter& paint, int least) {
  turn(profile, normals, segments, [](float) { return 1.0f; }, paint, least);
}

void model_builder::turn(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals, int segments,
                         const std::function<float(float)>& ripple, const painter& paint, int least) {
  const int seg = fine_.around(segments, least);
  const int count = int(profile.size());
  // A point on the axis is one vertex, not a ring of copies: each copy
  // would be shaded again for every instance drawn.
  std::vector<std::uint32_t> first(static_cast<std::size_t>(count));
  std::vector<bool> on_axis(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    first[std::size_t(i)] = std::uint32_t(mesh_.vertices.size());
    on_axis[std::size_t(i)] = profile[std::size_t(i)].x < 1e-6f;
    const glm::vec2 before = profile[std::size_t(std::max(i - 1, 0))];
    const glm::vec2 after = profile[std::size_t(std::min(i + 1, count - 1))];
    const glm::vec2 t = after - before;
    glm::vec2 n2 = glm::length(t) > 1e-7f ? glm::normalize(glm::vec2(t.y, -t.x)) : glm::vec2(1.0f, 0.0f);
    if (on_axis[std::size_t(i)]) n2 = glm::vec2(0.0f, i == 0 ? -1.0f : 1.0f);
    if (std::size_t(i) < normals.size()) n2 = glm::normalize(normals[std::size_t(i)]);
    for (int j = 0; j < (on_axis[std::size_t(i)] ? 1 : seg); ++j) {
      const float angle = 2.0f * pi * float(j) / float(seg);
      const float r = profile[std::size_t(i)].x * ripple(angle);
      const glm::vec3 local = around_y(r, profile[std::size_t(i)].y, angle);
      const glm::vec3 normal = glm::normalize(glm::vec3(n2.x * std::sin(angle), n2.y, n2.x * std::cos(angle)));
      add(local, normal, paint(local));
    }
  }
  const auto at = [&](int i, int j) {
    return first[std::size_t(i)] + (on_axis[std::size_t(i)] ? 0u : std::uint32_t(j % seg));
  };
  for (int i = 0; i + 1 < count; ++i)
    for (int j = 0; j < seg; ++j) {
      const std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
      triangle(a, b, c);
      triangle(a, c, d);
    }
}

void model_builder::lathe(const std::vector<glm::vec2>& profile, int segments, const painter& paint,
                          const std::vector<bool>& sharp, int least) {
  // A sharp point ends one smooth run and starts the next.
  std::vector<glm::vec2> run;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    run.push_back(profile[i]);
    if (i + 1 < profile.size() && i < sharp.size() && sharp[i] && run.size() > 1) {
      lathe_rippled(run, segments, [](float) { return 1.0f; }, paint, least);
      run = {profile[i]};
    }
  }
  if (run.size() > 1) lathe_rippled(run, segments, [](float) { return 1.0f; }, paint, least);
}

void model_builder::ellipsoid(glm::vec3 centre, glm::vec3 radii, int segments, const painter& paint) {
  int seg = fine_.around(segments);
  int rings = std::max(4, seg / 2);
  // A bump of a few pixels at the coarse level (a die's pip, a chip on a
  // cookie, a bear's eye: at most small_bump across any radius) is four
  // segments round two rings, a flattened diamond, where eight round four
  // drew 48 triangles for a dot.
  if (fine_.level >= 2 && std::max({radii.x, radii.y, radii.z}) <= small_bump) {
    seg = 4;
    rings = 2;
  }
  // Each pole is one vertex (as the lathe's points on its axis).
  const auto pole = [&](int i) { return i == 0 || i == rings; };
  const auto base = std::uint32_t(mesh_.vertices.size());
  for (int i = 0; i <= rings; ++i) {
    const float polar = pi * float(i) / float(rings);
    for (int j = 0; j < (pole(i) ? 1 : seg); ++j) {
      const float angle = 2.0f * pi * float(j) / float(seg);
      const glm::vec3 unit(std::sin(polar) * std::sin(angle), -std::cos(polar), std::sin(polar) * std::cos(angle));
      const glm::vec3 local = centre + unit * radii;
      add(local, glm::normalize(unit / radii), paint(local));
    }
  }
  // Ring i's first vertex: the bottom pole, then full rings.
  const auto at = [&](int i, int j) {
    if (i == 0) return base;
    if (i == rings) return base + 1u + std::uint32_t((rings - 1) * seg);
    return base + 1u + std::uint32_t((i - 1) * seg + j % seg);
  };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < seg; ++j) {
      const std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
      triangle(a, b, c);
      triangle(a, c, d);
    }
}

void model_builder::rounded_box(glm::vec3 centre, glm::vec3 half, float radius, const painter& paint) {
  radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  const glm::vec3 inner = half - glm::vec3(radius);
  const int n = fine_.rows(4);  // cells along each face's side: 4, 2, 1
  // Each face a grid of points on the box, pulled onto the rounded surface.
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      const int u_axis = (axis + 1) % 3, v_axis = (axis + 2) % 3;
      const auto base = std::uint32_t(mesh_.vertices.size());
      for (int a = 0; a <= n; ++a)
        for (int b = 0; b <= n; ++b) {
          glm::vec3 p(0.0f);
          p[axis] = side * half[axis];
          // Points crowd towards the edges, where the rounding bends.
          const auto spread = [](float t) { return std::sin((t - 0.5f) * pi) * 0.5f + 0.5f; };
          p[u_axis] = (spread(float(a) / float(n)) * 2.0f - 1.0f) * half[u_axis];
          p[v_axis] = (spread(float(b) / float(n)) * 2.0f - 1.0f) * half[v_axis];
          const glm::vec3 core = glm::clamp(p, -inner, inner);
          glm::vec3 out = p - core;
          glm::vec3 normal(0.0f);
          normal[axis] = side;
          if (glm::length(out) > 1e-6f) normal = glm::normalize(out);
          const glm::vec3 local = centre + (radius > 0.0f ? core + normal * radius : p);
          add(local, normal, paint(local));
        }
      for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
          const auto at = [&](int i, int j) { return base + std::uint32_t(i * (n + 1) + j); };
          triangle(at(a, b), at(a + 1, b), at(a + 1, b + 1));
          triangle(at(a, b), at(a + 1, b + 1), at(a, b + 1));
        }
    }
}

void model_builder::tube(const std::vector<glm::vec3>& full_path, float radius, int segments, const painter& paint) {
  if (full_path.size() < 2) return;
  // The coarsest level follows every other point of the path (both ends
  // kept): a thin tube there is a pixel or two wide.
  std::vector<glm::vec3> path;
  const std::size_t step = fine_.level >= 2 ? 2 : 1;
  for (std::size_t i = 0; i < full_path.size(); i += step) path.push_back(full_path[i]);
  if (path.back() != full_path.back()) path.push_back(full_path.back());
  const int seg = std::max(fine_.level >= 2 ? 4 : 6, fine_.around(segments) / 2);
  const auto base = std::uint32_t(mesh_.vertices.size());
  glm::vec3 side = glm::cross(path[1] - path[0], glm::vec3(0.0f, 1.0f, 0.0f));
  if (glm::length(side) < 1e-6f) side = glm::cross(path[1] - path[0], glm::vec3(1.0f, 0.0f, 0.0f));
  side = glm::normalize(side);
  for (std::size_t i = 0; i < path.size(); ++i) {
    const glm::vec3 along =
        glm::normalize(path[std::min(i + 1, path.size() - 1)] - path[i == 0 ? 0 : i - 1]);
    // Carried along the path without twisting.
    side = glm::normalize(side - along * glm::dot(side, along));
    const glm::vec3 up = glm::cross(along, side);
    for (int j = 0; j < seg; ++j) {
      const float angle = 2.0f * pi * float(j) / float(seg);
      const glm::vec3 normal = side * std::cos(angle) + up * std::sin(angle);
      const glm::vec3 local = path[i] + normal * radius;
      add(local, normal, paint(local));
    }
  }
  const auto rings = std::uint32_t(path.size());
  for (std::uint32_t i = 0; i + 1 < rings; ++i)
    for (int j = 0; j < seg; ++j) {
      const std::uint32_t s = std::uint32_t(seg);
      const std::uint32_t a = base + i * s + std::uint32_t(j), b = base + i * s + std::uint32_t((j + 1) % seg);
      const std::uint32_t c = base + (i + 1) * s + std::uint32_t((j + 1) % seg), d = base + (i + 1) * s + std::uint32_t(j);
      triangle(a, b, c);
      triangle(a, c, d);
    }
  // Round-ish ends: a point just beyond each end, so the tube is closed.
  for (int end = 0; end < 2; ++end) {
    const std::size_t i = end == 0 ? 0 : path.size() - 1;
    const glm::vec3 out = glm::normalize(end == 0 ? path[0] - path[1] : path[i] - path[i - 1]);
    const auto tip = std::uint32_t(mesh_.vertices.size());
    add(path[i] + out * radius * 0.6f, out, paint(path[i]));
    const std::uint32_t ring = base + std::uint32_t(i) * std::uint32_t(seg);
    for (int j = 0; j < seg; ++j) triangle(tip, ring + std::uint32_t(j), ring + std::uint32_t((j + 1) % seg));
  }
}

void model_builder::prism(const std::vector<glm::vec2>& outline, float low, float high, const painter& paint) {
  const std::size_t n = outline.size();
  if (n < 3) return;
  glm::vec2 middle(0.0f);
  for (const auto& p : outline) middle += p;
  middle /= float(n);
  for (float y : {low, high}) {
    const glm::vec3 normal(0.0f, y == high ? 1.0f : -1.0f, 0.0f);
    const auto centre = std::uint32_t(mesh_.vertices.size());
    add({middle.x, y, middle.y}, normal, paint({middle.x, y, middle.y}));
    for (const auto& p : outline) add({p.x, y, p.y}, normal, paint({p.x, y, p.y}));
    for (std::size_t i = 0; i < n; ++i)
      triangle(centre, centre + 1 + std::uint32_t(i), centre + 1 + std::uint32_t((i + 1) % n));
  }
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
    const glm::vec2 edge = b - a;
    glm::vec3 normal = glm::normalize(glm::vec3(edge.y, 0.0f, -edge.x));
    // Away from the middle, whichever way round the outline runs.
    if (glm::dot(glm::vec2(normal.x, normal.z), (a + b) * 0.5f - middle) < 0.0f) normal = -normal;
    const auto at = std::uint32_t(mesh_.vertices.size());
    for (const glm::vec3 p : {glm::vec3(a.x, low, a.y), glm::vec3(b.x, low, b.y), glm::vec3(b.x, high, b.y),
                              glm::vec3(a.x, high, a.y)})
      add(p, normal, paint(p));
    triangle(at, at + 1, at + 2);
    triangle(at, at + 2, at + 3);
  }
}

engine::render::model_data build_levels(const std::function<void(model_builder&)>& build) {
  engine::render::model_data model;
  for (int level = 0; level < engine::render::max_model_levels; ++level) {
    model_builder b(fineness{level});
    build(b);
    model.levels.push_back(b.take());
  }
  return model;
}

}  // namespace assets
