// Small helpers that build the generated 3D models from solids: surfaces
// turned about an axis, rounded boxes, ellipsoids, ribbons. Each solid is
// closed, winds outwards and is painted per vertex; a paint function may
// colour a solid by position, for stripes, labels and dipped halves.
// The current transform (place/turn) applies to everything added after it.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh_shapes.h"
#include "engine/render/model_file.h"
#include "tools/color.h"

namespace assets {

// How a surface looks: its colour, the strength of its highlight (0 matte
// paper, 1 glossy candy) and how metal it is (foil, gold, steel).
struct finish {
  color tint = white;
  float gloss = 0.6f;
  float metal = 0.0f;
};

inline finish matte(color c) { return {c, 0.15f, 0.0f}; }
inline finish glossy(color c) { return {c, 1.0f, 0.0f}; }
inline finish foil(color c) { return {c, 1.0f, 0.85f}; }

// The finish at a point of a solid, given in the solid's own frame (before
// the current transform).
using painter = std::function<finish(glm::vec3 local)>;

// How finely curves are divided: 0 the finest level of detail, 2 the
// coarsest. `around(n)` scales a full level's segment count.
struct fineness {
  int level = 0;
  // Never fewer than `least` (rounded up to a multiple of four).
  int around(int full, int least = 8) const;
  // Rows of a flat grid at this level: full, a half, a quarter, at least 1.
  int rows(int full) const;
};

// The largest radius of a bump drawn as a diamond at the coarse level: a
// prize is about 0.4 across and a few dozen pixels at that level, so such
// a bump is a few pixels.
inline constexpr float small_bump = 0.05f;

class model_builder {
 public:
  explicit model_builder(fineness f) : fine_(f) {}

  // Later solids are placed by `m` after the current transform.
  void push(const glm::mat4& m);
  void pop();

  // A surface turned about the y axis through `profile` points (radius,
  // height), from the bottom up; a point of radius 0 closes that end.
  // `segments` at the full level, at least `least` at any. `sharp[i]`
  // splits the normals at point i.
  void lathe(const std::vector<glm::vec2>& profile, int segments, const painter& paint,
             const std::vector<bool>& sharp = {}, int least = 8);
  // The same, with the radius at each angle scaled by `ripple(angle)`
  // (pleats, a bumpy cookie edge).
  void lathe_rippled(const std::vector<glm::vec2>& profile, int segments, const std::function<float(float)>& ripple,
                     const painter& paint, int least = 8);
  // One smooth run of a turned surface whose normals are given, (radius,
  // height) a point, instead of following the profile: a band that is
  // shaded as the curve it stands in for (a coin's rounded rim in one
  // band of triangles where the finer levels spend two).
  void lathe_shaded(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals, int segments,
                    const painter& paint, int least = 8);
  // An ellipsoid; one no larger than small_bump is a diamond at the coarse
  // level.
  void ellipsoid(glm::vec3 centre, glm::vec3 radii, int segments, const painter& paint);
  // A box from -half to half about `centre` with its edges rounded by
  // `radius` (at most the smallest half side).
  void rounded_box(glm::vec3 centre, glm::vec3 half, float radius, const painter& paint);
  // A closed tube along `path` of the given radius.
  void tube(const std::vector<glm::vec3>& path, float radius, int segments, const painter& paint);
  // A flat prism: `outline` (x, z, counter-clockwise seen from +y) from
  // y = low to y = high.
  void prism(const std::vector<glm::vec2>& outline, float low, float high, const painter& paint);

  engine::render::mesh_data take() { return std::move(mesh_); }
  // The level of detail being built, 0 the finest.
  int level() const { return fine_.level; }

 private:
  void add(glm::vec3 local, glm::vec3 normal, const finish& f);
  // A turned run; its normals given where `normals` has them, else
  // following the profile.
  void turn(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals, int segments,
            const std::function<float(float)>& ripple, const painter& paint, int least);
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  fineness fine_;
  std::vector<glm::mat4> stack_{glm::mat4(1.0f)};
  engine::render::mesh_data mesh_;
};

inline painter plain(finish f) {
  return [f](glm::vec3) { return f; };
}

// A model built three times, from fine to coarse, by `build`.
engine::render::model_data build_levels(const std::function<void(model_builder&)>& build);

}  // namespace assets
