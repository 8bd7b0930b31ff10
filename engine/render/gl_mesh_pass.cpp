/*
 * Draws the scene's mesh instances with one instanced call for each uploaded mesh that has any.
 * create builds the shaders and uploads the built-in shapes, and add_model adds generated ones.
 * Each frame, prepare sorts the instances by depth, drops those out of view, picks a detail level
 * and fills the batches; the draw methods only read those batches, so prepare comes first. When
 * the still part is handled apart, prepare also reads `kept_glass_`, which choose_kept_glass must
 * have filled for the same list.
 */
#include "engine/render/gl_mesh_pass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera_math.h"
#include "engine/render/gl_attributes.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/seen_through.h"
#include "engine/render/still_picture_key.h"

namespace engine::render {
namespace {

// The light, shared by both stages: the vertex shader calls it when the
// quality lights per vertex, the fragment shader when it lights per pixel.
constexpr const char* lighting_source = R"(
uniform vec3 u_to_light;
uniform vec3 u_light_colour;
uniform vec3 u_to_fill;
uniform vec3 u_fill_colour;
uniform vec3 u_ambient;
uniform vec3 u_eye;
// colour: the surface's colour and alpha; material: shininess, emissive;
// surface: gloss, metal; key: how much of the key light reaches it (0 in
// its shadow). Returns the colour seen and its alpha.
vec4 shade(vec3 n, vec3 to_eye, vec4 colour, vec2 material, vec2 surface, float key) {
  vec3 e = normalize(to_eye);
  float facing = dot(n, u_to_light);
  float metal = surface.y;
#if SOFT
  // Wrapped light reaches round the shape's edge; the ambient is a little
  // brighter from the sky than from the ground.
  float wrapped = facing * 0.5 + 0.5;
  float diffuse = wrapped * wrapped;
  vec3 ambient = u_ambient * (0.8 + 0.2 * n.y);
#else
  float diffuse = max(facing, 0.0);
  vec3 ambient = u_ambient;
#endif
  float fill = max(dot(n, u_to_fill), 0.0);
  // A metal shows little colour in diffuse light: its colour is in what it
  // reflects.
  vec3 light = ambient + u_light_colour * (diffuse * key) + u_fill_colour * fill;
  vec3 lit = colour.rgb * light * (1.0 - 0.6 * metal);
  // What a shiny surface mirrors: a bright ceiling above, a dim floor
  // below. Candy mirrors a little white, metal its own colour.
  vec3 r = reflect(-e, n);
  float up = clamp(r.y * 0.5 + 0.5, 0.0, 1.0);
  float up2 = up * up;
  vec3 room = u_ambient * (0.15 + 2.6 * up2 * up2);
  lit += room * mix(vec3(0.1 * surface.x), colour.rgb * 1.3, metal);
  float alpha = colour.a;
#if SPECULAR
  // No highlight on the side turned from the light. Written without a
  // branch: a software rasteriser runs both sides of one anyway.
  float x = max(dot(n, normalize(u_to_light + e)), 0.0) * step(0.0, facing);
  float p = max(material.x, 1.0);
  // Schlick's stand-in for pow(x, p): a division instead of a logarithm
  // and an exponential, which a software rasteriser pays for per pixel.
  float glint = (x / (p - p * x + x)) * surface.x * key;
  lit += u_light_colour * mix(vec3(1.0), colour.rgb, metal) * glint * (0.4 + 0.8 * metal);
  alpha += (1.0 - alpha) * glint;
#endif
  // Glass is seen more where the eye grazes it.
  float edge = 1.0 - abs(dot(n, e));
  alpha += (1.0 - alpha) * edge * edge * 0.45;
  return vec4(mix(lit, colour.rgb, clamp(material.y, 0.0, 1.0)), alpha);
}
)";

// Locations 0 to 3 are read per vertex, 4 to 12 per instance. A mat4 takes four locations and a
// mat3 three, so i_normal starts at 8 and i_colour at 11; upload lists its sizes in the same
// order. Lighting per vertex passes a key of 1.0, since the shadow map is looked up per pixel
// only.
constexpr const char* vertex_source = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec4 a_surface;
layout(location = 4) in mat4 i_model;
layout(location = 8) in mat3 i_normal;
layout(location = 11) in vec4 i_colour;
layout(location = 12) in vec2 i_material;
uniform mat4 u_view_projection;
#if SHADOW_MAP
uniform mat4 u_light_view_projection;
out vec3 v_shadow;
#endif
#if PER_PIXEL
out vec3 v_to_eye;
out vec3 v_normal;
out vec4 v_colour;
out vec2 v_surface;
flat out vec2 v_material;
#else
out vec4 v_lit;
#endif
void main() {
  vec4 world = i_model * vec4(a_position, 1.0);
  vec4 colour = i_colour * a_colour;
#if SHADOW_MAP
  // Into the map's texture and depth range, 0 to 1.
  v_shadow = (u_light_view_projection * world).xyz * 0.5 + 0.5;
#endif
#if PER_PIXEL
  // Blended across the triangle, the way to the eye stays exact (it is
  // linear in the position), and saves the pixel a subtraction.
  v_to_eye = u_eye - world.xyz;
  v_normal = i_normal * a_normal;
  v_colour = colour;
  v_surface = a_surface.xy;
  v_material = i_material;
#else
  v_lit = shade(normalize(i_normal * a_normal), u_eye - world.xyz, colour, i_material, a_surface.xy, 1.0);
#endif
  gl_Position = u_view_projection * world;
}
)";

// The normal is normalised again here because blending unit normals across a triangle shortens
// them. The shadow lookup compares the third coordinate with the map's depth, and its result
// scales the key light and the glint; ambient and fill light still reach a shadowed surface.
constexpr const char* fragment_source = R"(
#if SHADOW_MAP
uniform sampler2DShadow u_shadow_map;
in vec3 v_shadow;
#endif
#if PER_PIXEL
in vec3 v_to_eye;
in vec3 v_normal;
in vec4 v_colour;
in vec2 v_surface;
flat in vec2 v_material;
#else
in vec4 v_lit;
#endif
out vec4 o_colour;
void main() {
#if PER_PIXEL
#if SHADOW_MAP
  // A small bias keeps a lit surface from shadowing itself.
  float key = texture(u_shadow_map, vec3(v_shadow.xy, v_shadow.z - 0.002));
#else
  float key = 1.0;
#endif
  o_colour = shade(normalize(v_normal), v_to_eye, v_colour, v_material, v_surface, key);
#else
  o_colour = v_lit;
#endif
}
)";

// The shadow map's casters: depth only.
constexpr const char* depth_vertex_source = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 i_model;
uniform mat4 u_view_projection;
void main() { gl_Position = u_view_projection * (i_model * vec4(a_position, 1.0)); }
)";

constexpr const char* depth_fragment_source = R"(
out vec4 o_colour;
void main() { o_colour = vec4(1.0); }
)";

// Packs the four switches that change the shader text into an index from 0 to 15 for `programs_`:
// per-pixel lighting with specular and nothing else gives 4 + 2 = 6. A new switch in the shaders
// needs its own bit here, or two different presets would share one program.
int lighting_key(const quality_preset& q) {
  return (q.shadow_map ? 8 : 0) | (q.per_pixel_lighting ? 4 : 0) | (q.specular ? 2 : 0) | (q.soft_shading ? 1 : 0);
}

// How far ahead of the eye the point is.
float view_depth(glm::vec3 at, const glm::mat4& view_projection) {
  // With a perspective projection the clip position's w is the distance along the view direction,
  // so it is zero in the eye's plane and negative behind it.
  return (view_projection * glm::vec4(at, 1.0f)).w;
}

// The box of a mesh's vertices.
void bounds_of(const mesh_data& m, glm::vec3& centre, glm::vec3& half) {
  // The box starts inside out, so the first vertex sets both corners. The mesh must have at least
  // one vertex, or the half extent stays negative.
  glm::vec3 low(1e30f), high(-1e30f);
  for (const auto& v : m.vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
  centre = (low + high) * 0.5f;
  half = (high - low) * 0.5f;
}

// Adds a level's vertices to what an entry knows of its outline: how far
// they reach from the upright line through `centre`, and their places.
void add_outline(const mesh_data& m, glm::vec3 centre, float& round_reach, std::vector<glm::vec3>& outline) {
  for (const auto& v : m.vertices) {
    // Height is left out: only the distance in x and z counts. The reach is a running maximum and
    // the outline grows with each call, so calling this for every level, with the same centre,
    // makes both cover whichever level is drawn.
    round_reach = std::max(round_reach, glm::length(glm::vec2(v.position.x - centre.x, v.position.z - centre.z)));
    outline.push_back(v.position);
  }
}

// Leaves each position once. std::unique removes only neighbours, so the order compares x, then y,
// then z, which brings equal positions together. Vertices that differ only in normal or colour,
// and places shared between levels, are then transformed once in choose_kept_glass.
void settle_outline(std::vector<glm::vec3>& outline) {
  const auto before = [](const glm::vec3& a, const glm::vec3& b) {
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
  };
  std::sort(outline.begin(), outline.end(), before);
  outline.erase(std::unique(outline.begin(), outline.end()), outline.end());
  outline.shrink_to_fit();
}

// The world box of a local box under `model`: its centre and half extent.
void world_box(const glm::mat4& model, glm::vec3 centre, glm::vec3 half, glm::vec3& world_centre,
               glm::vec3& world_half) {
  world_centre = glm::vec3(model * glm::vec4(centre, 1.0f));
  const glm::mat3 m(model);
  // Each local axis adds the absolute value of its world direction times its half extent, which
  // gives the tightest axis-aligned box round the turned one. A cube of half extent 1 turned 45
  // degrees about y gets about 1.41 in x and z and stays 1 in y.
  world_half = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
}

}  // namespace

// Half the world extent of the upright cylinder round an entry's vertices
// under `model`. Narrower than the turned box along an axis, it bounds
// what the body fills there tighter: a coin turned about its own axis
// fills no more than before, but its turned box grows, to twice the area
// at 45 degrees.
glm::vec3 gl_mesh_pass::round_half(const glm::mat4& model, const mesh_entry& entry) {
  const glm::mat3 m(model);
  // The root is taken per component: along each world axis the circle reaches `round_reach` times
  // the length of that axis's entries in columns 0 and 2. For a turn about y the x entries are a
  // cosine and a sine, whose squares add up to 1, so the reach is the same at every angle.
  return glm::abs(m[1]) * entry.half_extent.y + entry.round_reach * glm::sqrt(m[0] * m[0] + m[2] * m[2]);
}

namespace {

// A generated model's coarse level has eight segments round a curve and a
// prize of a few hundred triangles at its reduced level: facets show on
// the coarse level only above about 48 pixels, on the reduced above 128.
// A machine's prizes are 30 to 90 pixels across at 540x960.
mesh_detail model_detail_for_size(float pixels) {
  // Each limit belongs to the finer level: exactly 128 pixels is full and exactly 48 is reduced.
  if (pixels >= 128.0f) return mesh_detail::full;
  if (pixels >= 48.0f) return mesh_detail::reduced;
  return mesh_detail::coarse;
}

// The six planes of what the camera sees, from its view-projection: a box
// wholly outside one of them is not drawn (the shadow map still gets it).
struct view_frustum {
  std::array<glm::vec4, 6> planes;
  explicit view_frustum(const glm::mat4& m) {
    const glm::vec4 row[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    // A visible point has each of x, y and z between -w and w in clip space. Each plane is one of
    // those six inequalities written on the rows of the matrix, so that its value is zero or more
    // on the visible side.
    planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1], row[3] - row[1], row[3] + row[2], row[3] - row[2]};
  }
  bool sees(glm::vec3 centre, glm::vec3 half) const {
    for (const glm::vec4& p : planes) {
      const glm::vec3 n(p);
      // The last term is how far the box reaches from its centre towards the visible side; if the
      // sum is still negative, no corner gets in. With a plane x + 1 >= 0 and a half extent of 1,
      // a centre at x = -3 gives -1 and is dropped, while -1.5 gives 0.5 and is kept. Only the
      // sign matters, so the planes are not normalised. A box near a corner of the view may pass
      // all six tests while outside, which costs a draw but never loses a body.
      if (glm::dot(n, centre) + p.w + glm::dot(glm::abs(n), half) < 0.0f) return false;
    }
    return true;
  }
};

}  // namespace

// Any program that fails to build ends this with nullptr, and the unique_ptr frees what was made
// so far. The shapes are uploaded last, once every program has been built.
std::unique_ptr<gl_mesh_pass> gl_mesh_pass::create(bool software_presets) {
  auto depth = gl_program::build("shadow map", depth_vertex_source, depth_fragment_source);
  if (!depth) return nullptr;
  auto pass = std::unique_ptr<gl_mesh_pass>(new gl_mesh_pass(std::move(*depth)));
  // Every preset's shaders now, so that changing the quality never stalls a
  // frame on a compile.
  for (int level = lowest_quality; level <= highest_quality; ++level)
    if (!pass->program_for(quality_preset_for(level, software_presets))) return nullptr;
  // The highest level without its shadow map, for a driver that refuses one.
  quality_preset plain = quality_preset_for(highest_quality, software_presets);
  plain.shadow_map = false;
  if (!pass->program_for(plain)) return nullptr;
  pass->upload_shapes();
  return pass;
}

gl_mesh_pass::gl_mesh_pass(gl_program depth_only)
    : depth_only_(std::move(depth_only)), depth_view_projection_(depth_only_.uniform("u_view_projection")) {}

gl_mesh_pass::shader_sources gl_mesh_pass::lit_shader_sources(const quality_preset& quality) {
  // The switches come first because both the lighting and the stage sources test them with #if,
  // and the lighting text goes into both stages. SHADOW_MAP needs per-pixel lighting as well: a
  // preset that asks for the map but lights per vertex gets the shader without it.
  const std::string defines = std::string("#define PER_PIXEL ") + (quality.per_pixel_lighting ? "1" : "0") + "\n" +
                              "#define SPECULAR " + (quality.specular ? "1" : "0") + "\n" +
                              "#define SOFT " + (quality.soft_shading ? "1" : "0") + "\n" +
                              "#define SHADOW_MAP " + (quality.shadow_map && quality.per_pixel_lighting ? "1" : "0") +
                              "\n" + lighting_source;
  return {defines + vertex_source, defines + fragment_source};
}

gl_mesh_pass::lit_program* gl_mesh_pass::program_for(const quality_preset& quality) {
  // Built on first use and then kept, so the pointer returned stays good for the life of the pass.
  // A failed build leaves the slot empty, and the next call for the same preset tries again.
  auto& slot = programs_[std::size_t(lighting_key(quality))];
  if (slot) return slot.get();
  const shader_sources sources = lit_shader_sources(quality);
  auto program = gl_program::build("mesh", sources.vertex.c_str(), sources.fragment.c_str());
  if (!program) return nullptr;
  slot = std::make_unique<lit_program>(lit_program{std::move(*program), 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const gl_program& p = slot->program;
  slot->view_projection = p.uniform("u_view_projection");
  slot->to_light = p.uniform("u_to_light");
  slot->light_colour = p.uniform("u_light_colour");
  slot->to_fill = p.uniform("u_to_fill");
  slot->fill_colour = p.uniform("u_fill_colour");
  slot->ambient = p.uniform("u_ambient");
  slot->eye = p.uniform("u_eye");
  slot->light_view_projection = p.uniform("u_light_view_projection");
  slot->shadow_map = p.uniform("u_shadow_map");
  return slot.get();
}

gl_mesh_pass::~gl_mesh_pass() {
  for (auto& m : meshes_) {
    const GLuint arrays[] = {m.vertex_array, m.clear_vertex_array, m.shadow_vertex_array, m.still_vertex_array,
                             m.still_clear_vertex_array};
    // The instance streams are not deleted here; they go with the unique_ptrs that hold them.
    glDeleteVertexArrays(5, arrays);
    const GLuint buffers[] = {m.vertices, m.indices};
    glDeleteBuffers(2, buffers);
  }
}

// Returns the mesh's place in `meshes_`, which the entries keep as their slot. Nothing is removed
// from `meshes_`, so a slot once given stays right.
int gl_mesh_pass::upload(const mesh_data& data) {
  // 31 floats are the 16 of the model matrix, 9 of the normal matrix, 4 of the colour and 2 of the
  // material. A field added to the instance data must also be added to the list of sizes below and
  // to the vertex shader's inputs.
  static_assert(sizeof(instance_data) == sizeof(float) * 31, "instance_data must be tightly packed");
  static_assert(sizeof(mesh_vertex) == 32, "mesh_vertex must be tightly packed");
  mesh_buffers& m = meshes_.emplace_back();
  glGenBuffers(1, &m.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(mesh_vertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  m.instances = std::make_unique<gl_stream>();
  m.see_through = std::make_unique<gl_stream>();
  m.shadows = std::make_unique<gl_stream>();
  m.still = std::make_unique<gl_stream>();
  m.still_see_through = std::make_unique<gl_stream>();
  // One vertex array for each instance stream: the streams keep their
  // buffers, so no array is pointed anew in a frame.
  const auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
  const std::pair<GLuint*, gl_stream*> arrays[] = {
      {&m.vertex_array, m.instances.get()}, {&m.clear_vertex_array, m.see_through.get()},
      {&m.shadow_vertex_array, m.shadows.get()}, {&m.still_vertex_array, m.still.get()},
      {&m.still_clear_vertex_array, m.still_see_through.get()}};
  for (auto [array, stream] : arrays) {
    glGenVertexArrays(1, array);
    glBindVertexArray(*array);
    // An attribute pointer remembers the array buffer bound when it is set. The mesh's own
    // vertices must therefore be bound for locations 0 to 3, and the stream's buffer for those
    // from 4 on.
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(mesh_vertex), at(offsetof(mesh_vertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(mesh_vertex), at(offsetof(mesh_vertex, normal)));
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(mesh_vertex), at(offsetof(mesh_vertex, colour)));
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(mesh_vertex), at(offsetof(mesh_vertex, surface)));
    // The index buffer binding is part of the vertex array, so each of the five needs it bound
    // while it is current.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBindBuffer(GL_ARRAY_BUFFER, stream->buffer());
    set_float_attributes(4, {4, 4, 4, 4, 3, 3, 3, 4, 2}, 1);
  }
  // Unbound so that a later index buffer binding, such as the next upload's, does not change this
  // array.
  glBindVertexArray(0);
  m.index_count = GLsizei(data.indices.size());
  m.triangles = data.triangles();
  return int(meshes_.size() - 1);
}

void gl_mesh_pass::upload_shapes() {
  for (int k = 0; k < mesh_kind_count; ++k) {
    const auto kind = static_cast<mesh_kind>(k);
    // The entry's centre and half extent are used as they stand, not measured as add_model does.
    // Culling and the choice of detail rely on them, so a built-in shape has to fit that box at
    // every level.
    mesh_entry& entry = shapes_[std::size_t(k)];
    for (int level = 0; level < mesh_detail_count; ++level) {
      // A shape without levels has its one mesh at every level.
      if (!has_detail_levels(kind) && level > 0) {
        // Level 0 comes first in the loop, so its slot is already filled in when the others copy
        // it.
        entry.slot_of_level[std::size_t(level)] = entry.slot_of_level[0];
        continue;
      }
      const mesh_data mesh = build_mesh(kind, static_cast<mesh_detail>(level));
      add_outline(mesh, entry.centre, entry.round_reach, entry.outline);
      entry.slot_of_level[std::size_t(level)] = upload(mesh);
    }
    settle_outline(entry.outline);
  }
}

model_id gl_mesh_pass::add_model(const model_data& model) {
  // 0 is the id for no model, so the ids handed out start at 1 and are one more than the place in
  // `models_`.
  if (model.levels.empty()) return 0;
  mesh_entry entry;
  entry.model = true;
  // The box is measured on the first level alone, while the outline and the round reach take in
  // every level uploaded. Levels beyond `max_model_levels` are left out.
  bounds_of(model.levels.front(), entry.centre, entry.half_extent);
  std::array<int, max_model_levels> slots{};
  for (std::size_t l = 0; l < model.levels.size() && l < std::size_t(max_model_levels); ++l) {
    add_outline(model.levels[l], entry.centre, entry.round_reach, entry.outline);
    slots[l] = upload(model.levels[l]);
  }
  // A model with fewer levels draws its coarsest at the levels it lacks.
  const std::size_t last = std::min(model.levels.size(), std::size_t(max_model_levels)) - 1;
  // With two levels `last` is 1, so detail levels 0, 1 and 2 take slots[0], slots[1] and slots[1].
  for (std::size_t l = 0; l < std::size_t(mesh_detail_count); ++l) entry.slot_of_level[l] = slots[std::min(l, last)];
  settle_outline(entry.outline);
  models_.push_back(std::move(entry));
  return model_id(models_.size());
}

const gl_mesh_pass::mesh_entry* gl_mesh_pass::entry_for(const mesh_instance& instance) const {
  // A model number in range wins over the built-in shape. 0, or a number no model has, falls
  // through to `instance.mesh`, and an instance with neither gives nullptr and is passed over by
  // the callers.
  if (instance.model_mesh > 0 && instance.model_mesh <= models_.size()) return &models_[instance.model_mesh - 1];
  if (std::size_t(instance.mesh) < shapes_.size()) return &shapes_[std::size_t(instance.mesh)];
  return nullptr;
}

void gl_mesh_pass::prepare(const scene_draw_list& scene, const glm::mat4& view_projection, float pixels_per_unit,
                           still_part still) {
  // Every batch is emptied, including those this call may not fill, so a draw never repeats
  // instances of an earlier frame.
  for (auto& m : meshes_) {
    m.batch.clear();
    m.clear_batch.clear();
    m.shadow_batch.clear();
    m.still_batch.clear();
    m.still_clear_batch.clear();
  }
  footprints_.clear();
  any_caster_ = false;
  caster_low_ = glm::vec3(1e30f);
  caster_high_ = glm::vec3(-1e30f);
  // Nearest first, so that the depth test turns away more of what lies
  // behind before it is shaded.
  by_depth_.clear();
  // Instances without an entry are left out here, which is why the loops below may use entry_for's
  // result unchecked. The depth is that of the model's origin, its fourth column.
  for (std::size_t i = 0; i < scene.meshes.size(); ++i)
    if (entry_for(scene.meshes[i]))
      by_depth_.push_back({view_depth(glm::vec3(scene.meshes[i].model[3]), view_projection), i});
  // Stable, so instances at equal depth keep an order that depends only on the list and do not
  // swap from frame to frame.
  std::stable_sort(by_depth_.begin(), by_depth_.end(),
                   [](const depth_key& a, const depth_key& b) { return a.depth < b.depth; });

  const auto level_for = [&](const mesh_entry& entry, const mesh_instance& instance, float depth) {
    // How large the instance looks: its largest side, in pixels, at the
    // depth of its centre. Nothing at or behind the eye plane is small.
    if (depth <= 1e-4f) return 0;
    const glm::mat3 m(instance.model);
    const float side = 2.0f * std::max({glm::length(m[0]) * entry.half_extent.x, glm::length(m[1]) * entry.half_extent.y,
                                        glm::length(m[2]) * entry.half_extent.z});
    // `pixels_per_unit` is what one unit spans at depth 1. A side of 1 at depth 10 with 1000
    // pixels per unit looks 100 pixels large, which gives a generated model its reduced level.
    const float pixels = side * pixels_per_unit / depth;
    return int(entry.model ? model_detail_for_size(pixels) : detail_for_size(pixels));
  };
  const auto data_of = [](const mesh_instance& instance) {
    // The order of the fields is the order of the instance inputs, locations 4 to 12.
    return instance_data{instance.model, normal_matrix(instance.model), instance.colour,
                         {instance.material.shininess, instance.material.emissive}};
  };
  const view_frustum frustum(view_projection);
  for (const depth_key& key : by_depth_) {
    const mesh_instance& instance = scene.meshes[key.index];
    const mesh_entry& entry = *entry_for(instance);
    // The same limit of 0.999 parts solid from see-through here, in the loop below and in
    // choose_kept_glass. If they differed, an instance could be drawn twice or not at all.
    if (instance.colour.a < 0.999f) continue;  // see-through: below, furthest first
    glm::vec3 centre, half;
    world_box(instance.model, entry.centre, entry.half_extent, centre, half);
    const bool seen = frustum.sees(centre, half);
    // See-through instances have already left the loop, so glass casts no shadow of either kind.
    const bool casts = instance.shadow != shadow_kind::none;
    // A caster out of view goes on, since its shadow may still fall where the camera looks.
    if (!seen && !casts) continue;
    const instance_data data = data_of(instance);
    // With `with_the_rest` nothing counts as kept and all goes into the ordinary batch. With
    // `kept` the still instances are left out of the drawing, the kept picture already holding
    // them. Otherwise they are split off into the still batches for draw_still and
    // draw_still_see_through. Shadows are gathered in every case.
    const bool kept = still != still_part::with_the_rest && kept_in_still_picture(instance);
    if (seen && !(kept && still == still_part::kept)) {
      const auto level = std::size_t(level_for(entry, instance, key.depth));
      mesh_buffers& m = meshes_[std::size_t(entry.slot_of_level[level])];
      (kept ? m.still_batch : m.batch).push_back(data);
    }
    if (!casts) continue;
    // Casters use the coarsest level at any distance, so the shadow map needs one draw per shape
    // or model however large its instances look.
    const auto coarsest = std::size_t(mesh_detail_count - 1);
    meshes_[std::size_t(entry.slot_of_level[coarsest])].shadow_batch.push_back(data);
    // The box round all casters, seen or not, which draw_shadow_map fits the light's view to.
    caster_low_ = glm::min(caster_low_, centre - half);
    caster_high_ = glm::max(caster_high_, centre + half);
    any_caster_ = true;
    // A contact shadow lies right under its body (out of view with it), as
    // wide as the body fills: a coin's patch then keeps its size whichever
    // way the coin has spun, not up to twice its area.
    if (instance.shadow == shadow_kind::contact && seen) {
      // Both are bounds on what the body fills, so the smaller of the two along each axis is one
      // as well.
      const glm::vec3 filled = glm::min(half, round_half(instance.model, entry));
      footprints_.push_back({centre - glm::vec3(0.0f, half.y, 0.0f), glm::vec2(filled.x, filled.z)});
    }
  }
  // From the back of the same sorted list, so that within each mesh's batch the furthest comes
  // first, as blending needs.
  for (auto it = by_depth_.rbegin(); it != by_depth_.rend(); ++it) {
    const mesh_instance& instance = scene.meshes[it->index];
    if (instance.colour.a >= 0.999f) continue;
    // The flags go by place in the scene's list. The size test covers a list longer than the one
    // they were last chosen for: a pane beyond the end counts as not kept.
    const bool kept = still != still_part::with_the_rest && it->index < kept_glass_.size() && kept_glass_[it->index];
    if (kept && still == still_part::kept) continue;
    const mesh_entry& entry = *entry_for(instance);
    glm::vec3 centre, half;
    world_box(instance.model, entry.centre, entry.half_extent, centre, half);
    if (!frustum.sees(centre, half)) continue;
    mesh_buffers& m = meshes_[std::size_t(entry.slot_of_level[std::size_t(level_for(entry, instance, it->depth))])];
    (kept ? m.still_clear_batch : m.clear_batch).push_back(data_of(instance));
  }
  // An empty batch leaves its stream as it was; the draws skip empty batches, so the old contents
  // are not read.
  for (auto& m : meshes_) {
    if (!m.batch.empty()) m.instances->upload(GL_ARRAY_BUFFER, m.batch);
    if (!m.clear_batch.empty()) m.see_through->upload(GL_ARRAY_BUFFER, m.clear_batch);
    if (!m.shadow_batch.empty()) m.shadows->upload(GL_ARRAY_BUFFER, m.shadow_batch);
    if (!m.still_batch.empty()) m.still->upload(GL_ARRAY_BUFFER, m.still_batch);
    if (!m.still_clear_batch.empty()) m.still_see_through->upload(GL_ARRAY_BUFFER, m.still_clear_batch);
  }
}

// Decides which still panes may be blended into the kept picture. It starts with all of them and
// takes away each one that a line or a moving body may lie behind, since what is drawn later would
// show through it untinted. The result has one flag for each of the scene's meshes, in the same
// order, and stays in `kept_glass_` for prepare.
const std::vector<std::uint8_t>& gl_mesh_pass::choose_kept_glass(const scene_draw_list& scene) {
  kept_glass_.assign(scene.meshes.size(), 0);
  struct pane {
    std::size_t index;
    world_extent box;
  };
  std::vector<pane> glass;
  for (std::size_t i = 0; i < scene.meshes.size(); ++i) {
    const mesh_instance& instance = scene.meshes[i];
    const mesh_entry* entry = entry_for(instance);
    if (!entry || !instance.still || instance.colour.a >= 0.999f) continue;
    world_extent box;
    world_box(instance.model, entry->centre, entry->half_extent, box.centre, box.half);
    glass.push_back({i, box});
    kept_glass_[i] = 1;
  }
  if (glass.empty()) return kept_glass_;
  const glm::vec3 eye = scene.camera.position;
  // Bodies resting against a pane: the physics' contact margin and drawn
  // models a little larger than their colliders put them up to about 0.06
  // into it, what reaches in then showing untinted (four pixels or less at
  // a machine's size).
  constexpr float touching = 0.08f;
  // Clears the panes that `other` may lie behind; true if any is left.
  const auto clear_of = [&](const world_extent& other, bool settle) {
    bool all = true;
    // The answer is true when `other` can be behind none of the panes still kept. Without `settle`
    // this only asks and changes nothing. Panes already cleared are passed over, so each body can
    // only shrink the set.
    for (const pane& p : glass) {
      if (!kept_glass_[p.index] || never_behind(p.box, eye, other, touching)) continue;
      all = false;
      if (settle) kept_glass_[p.index] = 0;
    }
    return all;
  };
  // Half the width is added along every axis, which covers the ribbon whichever way it turns to
  // face the camera.
  for (const line_segment& line : scene.lines)
    clear_of({(line.from + line.to) * 0.5f, glm::abs(line.to - line.from) * 0.5f + line.width * 0.5f}, true);
  for (const mesh_instance& instance : scene.meshes) {
    const mesh_entry* entry = entry_for(instance);
    // Only lines and moving bodies can cost a pane its place; still instances are not tested
    // against it.
    if (!entry || instance.still) continue;
    // The turned box, or tighter what the body fills across.
    world_extent box;
    world_box(instance.model, entry->centre, entry->half_extent, box.centre, box.half);
    box.half = glm::min(box.half, round_half(instance.model, *entry));
    // The cheap box settles most of the question: if even that is behind no pane, the vertices
    // inside it cannot be either, and they need not be transformed.
    if (clear_of(box, false)) continue;
    // Near a pane: the box of its vertices themselves.
    glm::vec3 low(1e30f), high(-1e30f);
    // The outline holds the positions of every level, so this box bounds the body at whichever
    // level prepare picks.
    for (const glm::vec3& v : entry->outline) {
      const glm::vec3 w(instance.model * glm::vec4(v, 1.0f));
      low = glm::min(low, w);
      high = glm::max(high, w);
    }
    clear_of({(low + high) * 0.5f, (high - low) * 0.5f}, true);
    // Once no pane is kept, the remaining bodies cannot change the result.
    if (std::none_of(glass.begin(), glass.end(), [&](const pane& p) { return kept_glass_[p.index] != 0; })) break;
  }
  return kept_glass_;
}

std::optional<glm::mat4> gl_mesh_pass::draw_shadow_map(const scene_draw_list& scene, gl_shadow_map& shadows,
                                                       frame_stats& stats) {
  // Without a caster the caster box is still inside out and no light view can be fitted to it.
  // Otherwise the matrix returned is the one to hand to draw and draw_see_through along with the
  // map, so that their lookups match what was drawn into it.
  if (!any_caster_) return std::nullopt;
  const glm::mat4 light_view_projection = shadow_view_projection(scene.light.direction, caster_low_, caster_high_);
  // With the mask off, the casters would leave no depth in the map.
  glDepthMask(GL_TRUE);
  shadows.begin_drawing();
  glUseProgram(depth_only_.id());
  glUniformMatrix4fv(depth_view_projection_, 1, GL_FALSE, glm::value_ptr(light_view_projection));
  // Back faces into the map: the lit front of a body never meets its own
  // depth, which keeps stripes of false shadow off it.
  glCullFace(GL_FRONT);
  for (auto& m : meshes_) {
    if (m.shadow_batch.empty()) continue;
    glBindVertexArray(m.shadow_vertex_array);
    glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr, GLsizei(m.shadow_batch.size()));
    stats.shadow_draw_calls += 1;
    stats.shadow_triangles += m.triangles * int(m.shadow_batch.size());
  }
  // Back to culling back faces, which the visible meshes need.
  glCullFace(GL_BACK);
  glBindVertexArray(0);
  return light_view_projection;
}

bool gl_mesh_pass::use_program(const scene_draw_list& scene, const glm::mat4& view_projection,
                               const quality_preset& quality, const gl_shadow_map* shadow,
                               const glm::mat4& light_view_projection) {
  quality_preset preset = quality;
  // Without a map to read, the program of the same quality with its shadow lookup left out is
  // used; create has already built that one for the highest level.
  preset.shadow_map = quality.shadow_map && shadow != nullptr;
  const lit_program* lit = program_for(preset);
  if (!lit) return false;
  const auto& light = scene.light;
  const auto towards = [](glm::vec3 travel) {
    const float length = glm::length(travel);
    // Turns the way the light travels into a unit vector towards it: (0, -2, 0) becomes (0, 1, 0).
    // A zero direction counts as light from straight above, which avoids a division by zero.
    return length > 0.0f ? -travel / length : glm::vec3(0.0f, 1.0f, 0.0f);
  };
  const glm::vec3 to_light = towards(light.direction), to_fill = towards(light.fill_direction);
  glUseProgram(lit->program.id());
  glUniformMatrix4fv(lit->view_projection, 1, GL_FALSE, glm::value_ptr(view_projection));
  glUniform3fv(lit->to_light, 1, glm::value_ptr(to_light));
  const glm::vec3 light_colour = light.colour * light.intensity;
  glUniform3fv(lit->light_colour, 1, glm::value_ptr(light_colour));
  glUniform3fv(lit->to_fill, 1, glm::value_ptr(to_fill));
  glUniform3fv(lit->fill_colour, 1, glm::value_ptr(light.fill_colour));
  glUniform3fv(lit->ambient, 1, glm::value_ptr(light.ambient));
  glUniform3fv(lit->eye, 1, glm::value_ptr(scene.camera.position));
  if (preset.shadow_map) {
    glUniformMatrix4fv(lit->light_view_projection, 1, GL_FALSE, glm::value_ptr(light_view_projection));
    // The map sits on texture unit 1. Unit 0 is made active again afterwards, so code that binds a
    // texture without choosing a unit does not replace the map.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow->texture());
    glUniform1i(lit->shadow_map, 1);
    glActiveTexture(GL_TEXTURE0);
  }
  return true;
}

void gl_mesh_pass::draw(const scene_draw_list& scene, const glm::mat4& view_projection, const quality_preset& quality,
                        const gl_shadow_map* shadow, const glm::mat4& light_view_projection, frame_stats& stats) {
  // If no program can be had, nothing is drawn and the counts stay as they are.
  if (!use_program(scene, view_projection, quality, shadow, light_view_projection)) return;
  draw_batches(&mesh_buffers::batch, &mesh_buffers::vertex_array, stats);
}

void gl_mesh_pass::draw_still(const scene_draw_list& scene, const glm::mat4& view_projection,
                              const quality_preset& quality, frame_stats& stats) {
  // The null map selects the program without shadows, so the identity matrix is only a filler and
  // is not read.
  if (!use_program(scene, view_projection, quality, nullptr, glm::mat4(1.0f))) return;
  draw_batches(&mesh_buffers::still_batch, &mesh_buffers::still_vertex_array, stats);
}

// The two member pointers must name the same stream's batch and vertex array: the array reads the
// buffer that prepare uploaded that batch to, and the batch here gives only the number of
// instances. A mesh of 12 triangles with 100 instances counts as one draw call and 1200 triangles.
void gl_mesh_pass::draw_batches(std::vector<instance_data> mesh_buffers::*batch, GLuint mesh_buffers::*vertex_array,
                                frame_stats& stats) {
  for (auto& m : meshes_) {
    const std::vector<instance_data>& instances = m.*batch;
    if (instances.empty()) continue;
    glBindVertexArray(m.*vertex_array);
    // The null pointer is an offset of 0 into the index buffer that the vertex array holds.
    glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr, GLsizei(instances.size()));
    stats.mesh_draw_calls += 1;
    stats.mesh_instances += int(instances.size());
    stats.triangles += m.triangles * int(instances.size());
  }
  glBindVertexArray(0);
}

void gl_mesh_pass::draw_still_see_through(const scene_draw_list& scene, const glm::mat4& view_projection,
                                          const quality_preset& quality, frame_stats& stats) {
  // Looked at first, so that a frame without such glass changes neither program nor blend state.
  if (std::all_of(meshes_.begin(), meshes_.end(), [](const mesh_buffers& m) { return m.still_clear_batch.empty(); }))
    return;
  if (!use_program(scene, view_projection, quality, nullptr, glm::mat4(1.0f))) return;
  draw_blended(&mesh_buffers::still_clear_batch, &mesh_buffers::still_clear_vertex_array, stats);
}

void gl_mesh_pass::draw_see_through(const scene_draw_list& scene, const glm::mat4& view_projection,
                                    const quality_preset& quality, const gl_shadow_map* shadow,
                                    const glm::mat4& light_view_projection, frame_stats& stats) {
  if (std::all_of(meshes_.begin(), meshes_.end(), [](const mesh_buffers& m) { return m.clear_batch.empty(); })) return;
  if (!use_program(scene, view_projection, quality, shadow, light_view_projection)) return;
  draw_blended(&mesh_buffers::clear_batch, &mesh_buffers::clear_vertex_array, stats);
}

void gl_mesh_pass::draw_blended(std::vector<instance_data> mesh_buffers::*batch, GLuint mesh_buffers::*vertex_array,
                                frame_stats& stats) {
  // Over the opaque picture: blended, without writing depth, so the glass
  // hides nothing behind it.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  draw_batches(batch, vertex_array, stats);
  // Clearing depth obeys this mask too, so leaving it off would also keep the next frame's clear
  // from working.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine::render
