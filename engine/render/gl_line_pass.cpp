/*
 * Turns the scene's line segments into camera-facing ribbons on the CPU, gathers them in
 * `vertices_`, and draws them blended in one call. The vertex array is set up once in the
 * constructor against the stream's buffer, so draw only uploads and draws.
 */
#include "engine/render/gl_line_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_attributes.h"

namespace engine::render {
namespace {

constexpr const char* vertex_source = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_colour;
uniform mat4 u_view_projection;
out vec4 v_colour;
void main() {
  v_colour = a_colour;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

constexpr const char* fragment_source = R"(
in vec4 v_colour;
out vec4 o_colour;
void main() { o_colour = v_colour; }
)";

// A direction across the segment, in the plane facing the eye.
glm::vec3 across(glm::vec3 from, glm::vec3 to, glm::vec3 eye) {
  const glm::vec3 along = to - from;
  // The cross product stands at right angles to both the segment and the way to the eye. It
  // vanishes when the eye lies on the segment's own line; then world up stands in for that way, or
  // the x axis for an upright segment.
  glm::vec3 side = glm::cross(along, eye - (from + to) * 0.5f);
  if (glm::length(side) < 1e-9f) side = glm::cross(along, glm::vec3(0.0f, 1.0f, 0.0f));
  if (glm::length(side) < 1e-9f) side = glm::cross(along, glm::vec3(1.0f, 0.0f, 0.0f));
  return glm::normalize(side);
}

}  // namespace

std::unique_ptr<gl_line_pass> gl_line_pass::create() {
  auto program = gl_program::build("line", vertex_source, fragment_source);
  if (!program) return nullptr;
  return std::unique_ptr<gl_line_pass>(new gl_line_pass(std::move(*program)));
}

gl_line_pass::gl_line_pass(gl_program program)
    : program_(std::move(program)), view_projection_(program_.uniform("u_view_projection")) {
  glGenVertexArrays(1, &vertex_array_);
  glBindVertexArray(vertex_array_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.buffer());
  static_assert(sizeof(vertex) == sizeof(float) * 7, "vertex must be tightly packed");
  set_float_attributes(0, {3, 4});
  glBindVertexArray(0);
}

gl_line_pass::~gl_line_pass() {
  glDeleteVertexArrays(1, &vertex_array_);
}

void gl_line_pass::draw(const scene_draw_list& scene, const glm::mat4& view_projection, frame_stats& stats) {
  vertices_.clear();
  for (const auto& line : scene.lines) {
    // Equal ends have no direction to normalise. The negated test also turns away a width that is
    // not a number.
    if (line.from == line.to || !(line.width > 0.0f)) continue;
    const glm::vec3 side = across(line.from, line.to, scene.camera.position) * (line.width * 0.5f);
    const vertex a{line.from - side, line.colour}, b{line.from + side, line.colour};
    const vertex c{line.to + side, line.colour}, d{line.to - side, line.colour};
    // Two triangles sharing the diagonal from a to c. A width of 0.2 puts the corners 0.1 to
    // either side of the segment.
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
  }
  if (vertices_.empty()) return;
  glUseProgram(program_.id());
  glUniformMatrix4fv(view_projection_, 1, GL_FALSE, glm::value_ptr(view_projection));
  glBindVertexArray(vertex_array_);
  buffer_.upload(GL_ARRAY_BUFFER, vertices_);
  // Ribbons have no outside; both faces are drawn.
  glDisable(GL_CULL_FACE);
  // Blended in the order of the list, with no sorting by depth.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
  stats.triangles += int(vertices_.size() / 3);
}

}  // namespace engine::render
