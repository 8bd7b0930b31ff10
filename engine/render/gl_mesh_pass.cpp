#include "engine/render/gl_mesh_pass.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera_math.h"
#include "engine/render/mesh_shapes.h"

namespace engine::render {
namespace {

constexpr const char* vertex_source = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 i_model;
layout(location = 6) in mat3 i_normal;
layout(location = 9) in vec4 i_colour;
layout(location = 10) in vec2 i_material;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec3 v_normal;
flat out vec4 v_colour;
flat out vec2 v_material;
void main() {
  vec4 world = i_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = i_normal * a_normal;
  v_colour = i_colour;
  v_material = i_material;
  gl_Position = u_view_projection * world;
}
)";

constexpr const char* fragment_source = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
flat in vec4 v_colour;
flat in vec2 v_material;
uniform vec3 u_to_light;
uniform vec3 u_light_colour;
uniform vec3 u_ambient;
uniform vec3 u_eye;
uniform bool u_specular;
uniform bool u_soft;
out vec4 o_colour;
void main() {
  vec3 n = normalize(v_normal);
  float facing = dot(n, u_to_light);
  float diffuse;
  vec3 ambient;
  if (u_soft) {
    // Wrapped light reaches round the shape's edge; the ambient is a little
    // brighter from the sky than from the ground.
    float wrapped = facing * 0.5 + 0.5;
    diffuse = wrapped * wrapped;
    ambient = u_ambient * (0.8 + 0.2 * n.y);
  } else {
    diffuse = max(facing, 0.0);
    ambient = u_ambient;
  }
  vec3 lit = v_colour.rgb * (ambient + u_light_colour * diffuse);
  if (u_specular && facing > 0.0) {
    vec3 half_way = normalize(u_to_light + normalize(u_eye - v_world));
    lit += u_light_colour * 0.35 * pow(max(dot(n, half_way), 0.0), max(v_material.x, 1.0));
  }
  o_colour = vec4(mix(lit, v_colour.rgb, clamp(v_material.y, 0.0, 1.0)), v_colour.a);
}
)";

// Per-instance inputs: a matrix takes one attribute location per column.
void set_instance_attributes() {
  const GLsizei stride = sizeof(glm::mat4) + sizeof(glm::mat3) + sizeof(glm::vec4) + sizeof(glm::vec2);
  std::size_t offset = 0;
  auto attribute = [&](GLuint location, GLint components) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(location, 1);
    offset += sizeof(float) * std::size_t(components);
  };
  for (GLuint column = 0; column < 4; ++column) attribute(2 + column, 4);
  for (GLuint column = 0; column < 3; ++column) attribute(6 + column, 3);
  attribute(9, 4);
  attribute(10, 2);
}

}  // namespace

std::unique_ptr<gl_mesh_pass> gl_mesh_pass::create() {
  auto program = gl_program::build("mesh", vertex_source, fragment_source);
  if (!program) return nullptr;
  auto pass = std::unique_ptr<gl_mesh_pass>(new gl_mesh_pass(std::move(*program)));
  pass->upload_meshes();
  return pass;
}

gl_mesh_pass::gl_mesh_pass(gl_program program)
    : program_(std::move(program)),
      view_projection_(program_.uniform("u_view_projection")),
      to_light_(program_.uniform("u_to_light")),
      light_colour_(program_.uniform("u_light_colour")),
      ambient_(program_.uniform("u_ambient")),
      eye_(program_.uniform("u_eye")),
      specular_(program_.uniform("u_specular")),
      soft_(program_.uniform("u_soft")) {}

gl_mesh_pass::~gl_mesh_pass() {
  for (auto& m : meshes_) {
    glDeleteVertexArrays(1, &m.vertex_array);
    const GLuint buffers[] = {m.vertices, m.indices, m.instances};
    glDeleteBuffers(3, buffers);
  }
}

void gl_mesh_pass::upload_meshes() {
  static_assert(sizeof(instance_data) == sizeof(float) * 31, "instance_data must be tightly packed");
  for (int k = 0; k < mesh_kind_count; ++k) {
    const mesh_data data = build_mesh(static_cast<mesh_kind>(k));
    auto& m = meshes_[k];
    glGenVertexArrays(1, &m.vertex_array);
    glBindVertexArray(m.vertex_array);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(mesh_vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(mesh_vertex),
                          reinterpret_cast<void*>(offsetof(mesh_vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(mesh_vertex),
                          reinterpret_cast<void*>(offsetof(mesh_vertex, normal)));
    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.instances);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    set_instance_attributes();
    glBindVertexArray(0);
    m.index_count = GLsizei(data.indices.size());
    m.triangles = data.triangles();
  }
}

void gl_mesh_pass::draw(const scene_draw_list& scene, const glm::mat4& view_projection,
                        const quality_preset& quality, frame_stats& stats) {
  for (auto& m : meshes_) m.batch.clear();
  for (const auto& instance : scene.meshes) {
    const auto kind = static_cast<std::size_t>(instance.mesh);
    if (kind >= meshes_.size()) continue;
    meshes_[kind].batch.push_back({instance.model, normal_matrix(instance.model), instance.colour,
                                   {instance.material.shininess, instance.material.emissive}});
  }

  const auto& light = scene.light;
  const float length = glm::length(light.direction);
  const glm::vec3 to_light = length > 0.0f ? -light.direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
  glUseProgram(program_.id());
  glUniformMatrix4fv(view_projection_, 1, GL_FALSE, glm::value_ptr(view_projection));
  glUniform3fv(to_light_, 1, glm::value_ptr(to_light));
  const glm::vec3 light_colour = light.colour * light.intensity;
  glUniform3fv(light_colour_, 1, glm::value_ptr(light_colour));
  glUniform3fv(ambient_, 1, glm::value_ptr(light.ambient));
  glUniform3fv(eye_, 1, glm::value_ptr(scene.camera.position));
  glUniform1i(specular_, quality.specular ? 1 : 0);
  glUniform1i(soft_, quality.soft_shading ? 1 : 0);

  for (auto& m : meshes_) {
    if (m.batch.empty()) continue;
    glBindVertexArray(m.vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    // A fresh store each frame, so the driver need not wait for last
    // frame's draw to finish reading the old one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.batch.size() * sizeof(instance_data)), m.batch.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr, GLsizei(m.batch.size()));
    stats.mesh_draw_calls += 1;
    stats.mesh_instances += int(m.batch.size());
    stats.triangles += m.triangles * int(m.batch.size());
  }
  glBindVertexArray(0);
}

}  // namespace engine::render
