#include "engine/render/gl_mesh_pass.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera_math.h"
#include "engine/render/gl_attributes.h"
#include "engine/render/mesh_shapes.h"

namespace engine::render {
namespace {

// The light, shared by both stages: the vertex shader calls it when the
// quality lights per vertex, the fragment shader when it lights per pixel.
constexpr const char* lighting_source = R"(
uniform vec3 u_to_light;
uniform vec3 u_light_colour;
uniform vec3 u_ambient;
uniform vec3 u_eye;
// The half-way vector between the light and the eye, for the highlight;
// `to_eye` need not be of unit length.
vec3 half_way_for(vec3 to_eye) { return normalize(u_to_light + normalize(to_eye)); }
vec3 shade(vec3 n, vec3 half_way, vec4 colour, vec2 material) {
  float facing = dot(n, u_to_light);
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
  vec3 lit = colour.rgb * (ambient + u_light_colour * diffuse);
#if SPECULAR
  // No highlight on the side turned from the light. Written without a
  // branch: a software rasteriser runs both sides of one anyway.
  float x = max(dot(n, half_way), 0.0) * step(0.0, facing);
  float p = max(material.x, 1.0);
  // Schlick's stand-in for pow(x, p): a division instead of a logarithm
  // and an exponential, which a software rasteriser pays for per pixel.
  lit += u_light_colour * 0.35 * (x / (p - p * x + x));
#endif
  return mix(lit, colour.rgb, clamp(material.y, 0.0, 1.0));
}
)";

constexpr const char* vertex_source = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 i_model;
layout(location = 6) in mat3 i_normal;
layout(location = 9) in vec4 i_colour;
layout(location = 10) in vec2 i_material;
uniform mat4 u_view_projection;
#if PER_PIXEL
out vec3 v_to_eye;
out vec3 v_normal;
flat out vec4 v_colour;
flat out vec2 v_material;
#else
out vec3 v_lit;
flat out float v_alpha;
#endif
void main() {
  vec4 world = i_model * vec4(a_position, 1.0);
#if PER_PIXEL
  // Blended across the triangle, the way to the eye stays exact (it is
  // linear in the position), and saves the pixel a subtraction.
  v_to_eye = u_eye - world.xyz;
  v_normal = i_normal * a_normal;
  v_colour = i_colour;
  v_material = i_material;
#else
  v_lit = shade(normalize(i_normal * a_normal), half_way_for(u_eye - world.xyz), i_colour, i_material);
  v_alpha = i_colour.a;
#endif
  gl_Position = u_view_projection * world;
}
)";

constexpr const char* fragment_source = R"(
#if PER_PIXEL
in vec3 v_to_eye;
in vec3 v_normal;
flat in vec4 v_colour;
flat in vec2 v_material;
#else
in vec3 v_lit;
flat in float v_alpha;
#endif
out vec4 o_colour;
void main() {
#if PER_PIXEL
  o_colour = vec4(shade(normalize(v_normal), half_way_for(v_to_eye), v_colour, v_material), v_colour.a);
#else
  o_colour = vec4(v_lit, v_alpha);
#endif
}
)";

int lighting_key(const quality_preset& q) {
  return (q.per_pixel_lighting ? 4 : 0) | (q.specular ? 2 : 0) | (q.soft_shading ? 1 : 0);
}

std::size_t slot_of(mesh_kind kind, mesh_detail detail) {
  return std::size_t(kind) * mesh_detail_count + std::size_t(detail);
}

// How far ahead of the eye the instance's centre is.
float view_depth(const glm::mat4& model, const glm::mat4& view_projection) { return (view_projection * model[3]).w; }

// How large the instance looks: its largest side, in pixels, at the depth
// of its centre. Nothing at or behind the eye plane is small.
float projected_size(const glm::mat4& model, float depth, float pixels_per_unit) {
  if (depth <= 1e-4f) return full_detail_pixels;
  const float side = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                               glm::length(glm::vec3(model[2]))});
  return side * pixels_per_unit / depth;
}

}  // namespace

std::unique_ptr<gl_mesh_pass> gl_mesh_pass::create() {
  auto pass = std::unique_ptr<gl_mesh_pass>(new gl_mesh_pass());
  // Every preset's shaders now, so that changing the quality never stalls a
  // frame on a compile.
  for (int level = lowest_quality; level <= highest_quality; ++level)
    if (!pass->program_for(quality_preset_for(level))) return nullptr;
  pass->upload_meshes();
  return pass;
}

gl_mesh_pass::lit_program* gl_mesh_pass::program_for(const quality_preset& quality) {
  auto& slot = programs_[std::size_t(lighting_key(quality))];
  if (slot) return slot.get();
  const std::string defines = std::string("#version 330 core\n") +
                              "#define PER_PIXEL " + (quality.per_pixel_lighting ? "1" : "0") + "\n" +
                              "#define SPECULAR " + (quality.specular ? "1" : "0") + "\n" +
                              "#define SOFT " + (quality.soft_shading ? "1" : "0") + "\n" + lighting_source;
  auto program = gl_program::build("mesh", (defines + vertex_source).c_str(), (defines + fragment_source).c_str());
  if (!program) return nullptr;
  slot = std::make_unique<lit_program>(lit_program{std::move(*program), 0, 0, 0, 0, 0});
  const gl_program& p = slot->program;
  slot->view_projection = p.uniform("u_view_projection");
  slot->to_light = p.uniform("u_to_light");
  slot->light_colour = p.uniform("u_light_colour");
  slot->ambient = p.uniform("u_ambient");
  slot->eye = p.uniform("u_eye");
  return slot.get();
}

gl_mesh_pass::~gl_mesh_pass() {
  for (auto& m : meshes_) {
    if (!m.vertex_array) continue;
    glDeleteVertexArrays(1, &m.vertex_array);
    const GLuint buffers[] = {m.vertices, m.indices};
    glDeleteBuffers(2, buffers);
  }
}

void gl_mesh_pass::upload_meshes() {
  static_assert(sizeof(instance_data) == sizeof(float) * 31, "instance_data must be tightly packed");
  for (int k = 0; k < mesh_kind_count; ++k)
    for (int level = 0; level < mesh_detail_count; ++level) {
      const auto kind = static_cast<mesh_kind>(k);
      const auto detail = static_cast<mesh_detail>(level);
      // A shape without levels has its one mesh at the full level only.
      if (!has_detail_levels(kind) && detail != mesh_detail::full) continue;
      const mesh_data data = build_mesh(kind, detail);
      auto& m = meshes_[slot_of(kind, detail)];
      glGenVertexArrays(1, &m.vertex_array);
      glBindVertexArray(m.vertex_array);
      glGenBuffers(1, &m.vertices);
      glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(mesh_vertex)), data.vertices.data(),
                   GL_STATIC_DRAW);
      static_assert(sizeof(mesh_vertex) == sizeof(float) * 6, "mesh_vertex must be tightly packed");
      set_float_attributes(0, {3, 3});
      glGenBuffers(1, &m.indices);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
      m.instances = std::make_unique<gl_stream>();
      glBindBuffer(GL_ARRAY_BUFFER, m.instances->buffer());
      set_float_attributes(2, {4, 4, 4, 4, 3, 3, 3, 4, 2}, 1);
      glBindVertexArray(0);
      m.index_count = GLsizei(data.indices.size());
      m.triangles = data.triangles();
    }
}

void gl_mesh_pass::draw(const scene_draw_list& scene, const glm::mat4& view_projection, float pixels_per_unit,
                        const quality_preset& quality, frame_stats& stats) {
  for (auto& m : meshes_) m.batch.clear();
  // Nearest first, so that the depth test turns away more of what lies
  // behind before it is shaded.
  by_depth_.clear();
  for (std::size_t i = 0; i < scene.meshes.size(); ++i)
    if (std::size_t(scene.meshes[i].mesh) < std::size_t(mesh_kind_count))
      by_depth_.push_back({view_depth(scene.meshes[i].model, view_projection), i});
  std::stable_sort(by_depth_.begin(), by_depth_.end(),
                   [](const depth_key& a, const depth_key& b) { return a.depth < b.depth; });
  for (const depth_key& key : by_depth_) {
    const mesh_instance& instance = scene.meshes[key.index];
    const mesh_detail detail = has_detail_levels(instance.mesh)
                                   ? detail_for_size(projected_size(instance.model, key.depth, pixels_per_unit))
                                   : mesh_detail::full;
    meshes_[slot_of(instance.mesh, detail)].batch.push_back(
        {instance.model, normal_matrix(instance.model), instance.colour,
         {instance.material.shininess, instance.material.emissive}});
  }

  const auto& light = scene.light;
  const float length = glm::length(light.direction);
  const glm::vec3 to_light = length > 0.0f ? -light.direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
  const lit_program* lit = program_for(quality);
  if (!lit) return;
  glUseProgram(lit->program.id());
  glUniformMatrix4fv(lit->view_projection, 1, GL_FALSE, glm::value_ptr(view_projection));
  glUniform3fv(lit->to_light, 1, glm::value_ptr(to_light));
  const glm::vec3 light_colour = light.colour * light.intensity;
  glUniform3fv(lit->light_colour, 1, glm::value_ptr(light_colour));
  glUniform3fv(lit->ambient, 1, glm::value_ptr(light.ambient));
  glUniform3fv(lit->eye, 1, glm::value_ptr(scene.camera.position));

  for (auto& m : meshes_) {
    if (m.batch.empty()) continue;
    glBindVertexArray(m.vertex_array);
    m.instances->upload(GL_ARRAY_BUFFER, m.batch);
    glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr, GLsizei(m.batch.size()));
    stats.mesh_draw_calls += 1;
    stats.mesh_instances += int(m.batch.size());
    stats.triangles += m.triangles * int(m.batch.size());
  }
  glBindVertexArray(0);
}

}  // namespace engine::render
