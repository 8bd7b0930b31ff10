#include "engine/render/gl_ui_pass.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_attributes.h"
#include "engine/render/ui_quad_pixels.h"

namespace engine::render {
namespace {

constexpr const char* vertex_source = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in float a_textured;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_colour;
out float v_textured;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  v_textured = a_textured;
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

constexpr const char* fragment_source = R"(
in vec2 v_uv;
in vec4 v_colour;
in float v_textured;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() { o_colour = mix(vec4(1.0), texture(u_texture, v_uv), v_textured) * v_colour; }
)";

}  // namespace

std::unique_ptr<gl_ui_pass> gl_ui_pass::create() {
  auto program = gl_program::build("ui", vertex_source, fragment_source);
  if (!program) return nullptr;
  return std::unique_ptr<gl_ui_pass>(new gl_ui_pass(std::move(*program)));
}

gl_ui_pass::gl_ui_pass(gl_program program)
    : program_(std::move(program)),
      projection_(program_.uniform("u_projection")),
      texture_unit_(program_.uniform("u_texture")) {
  glGenVertexArrays(1, &vertex_array_);
  glBindVertexArray(vertex_array_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.buffer());
  static_assert(sizeof(vertex) == sizeof(float) * 9, "vertex must be tightly packed");
  set_float_attributes(0, {2, 2, 4, 1});
  glBindVertexArray(0);
  glGenSamplers(1, &nearest_sampler_);
  glSamplerParameteri(nearest_sampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(nearest_sampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(nearest_sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(nearest_sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

gl_ui_pass::~gl_ui_pass() {
  glDeleteVertexArrays(1, &vertex_array_);
  glDeleteSamplers(1, &nearest_sampler_);
}

void gl_ui_pass::draw(std::span<const ui_quad> quads, glm::ivec2 origin, glm::ivec2 viewport, const gl_textures& textures,
                      frame_stats& stats) {
  vertices_.clear();
  runs_.clear();
  for (const auto& given : quads) {
    const glm::vec4 colour(glm::vec3(given.colour) * given.colour.a, given.colour.a);
    if (colour.a <= 0.0f) continue;
    const gl_texture& texture = textures.find(given.texture);
    const bool textured = texture.name != textures.white().name;
    const bool nearest = textured && texture.use == texture_use::pixel_exact &&
                         shows_texels_one_to_one(given, texture.size);
    const ui_quad q = nearest ? on_whole_pixels(given) : given;
    const glm::vec2 pivot = q.min + q.pivot * (q.max - q.min);
    const float angle = glm::radians(q.rotation_degrees);
    const float c = std::cos(angle), s = std::sin(angle);
    auto place = [&](glm::vec2 corner) {
      const glm::vec2 d = corner - pivot;
      return pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    };
    // Picture rows run from the top; screen y runs up.
    const float t = textured ? 1.0f : 0.0f;
    const vertex bottom_left{place(q.min), {q.uv.min.x, q.uv.max.y}, colour, t};
    const vertex bottom_right{place({q.max.x, q.min.y}), {q.uv.max.x, q.uv.max.y}, colour, t};
    const vertex top_right{place(q.max), {q.uv.max.x, q.uv.min.y}, colour, t};
    const vertex top_left{place({q.min.x, q.max.y}), {q.uv.min.x, q.uv.min.y}, colour, t};
    // A plain quad ignores the texture, so it joins whatever run is open;
    // only a textured quad of another texture or sampling starts a new draw.
    if (runs_.empty() ||
        (textured && runs_.back().textured && (runs_.back().texture != texture.name || runs_.back().nearest != nearest)))
      runs_.push_back({texture.name, GLint(vertices_.size()), 0});
    run& current = runs_.back();
    if (textured && !current.textured) {
      current.texture = texture.name;
      current.textured = true;
      current.nearest = nearest;
    }
    vertices_.insert(vertices_.end(), {bottom_left, bottom_right, top_right, bottom_left, top_right, top_left});
    current.count += 6;
  }
  if (vertices_.empty()) return;

  const glm::mat4 projection = glm::ortho(0.0f, float(viewport.x), 0.0f, float(viewport.y));
  glViewport(origin.x, origin.y, viewport.x, viewport.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniformMatrix4fv(projection_, 1, GL_FALSE, glm::value_ptr(projection));
  glUniform1i(texture_unit_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertex_array_);
  buffer_.upload(GL_ARRAY_BUFFER, vertices_);
  for (const auto& r : runs_) {
    glBindTexture(GL_TEXTURE_2D, r.texture);
    glBindSampler(0, r.nearest ? nearest_sampler_ : 0);
    glDrawArrays(GL_TRIANGLES, r.first, r.count);
  }
  glBindSampler(0, 0);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  stats.ui_draw_calls += int(runs_.size());
  stats.ui_quads += int(vertices_.size() / 6);
}

}  // namespace engine::render
