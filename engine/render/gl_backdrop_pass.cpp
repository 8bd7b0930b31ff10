/*
 * Fills the view with a vertical gradient from a single triangle made without any vertex buffer:
 * vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), which encloses the whole clip square.
 * create builds the program and hands it to the private constructor, and draw sets its own depth
 * state and puts it back.
 */
#include "engine/render/gl_backdrop_pass.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine::render {
namespace {

// One triangle that covers the picture, from the vertex number alone, at
// the far plane.
constexpr const char* vertex_source = R"(
out float v_height;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  v_height = corner.y * 0.5 + 0.5;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// v_height is 0 at the bottom edge of the view and 1 at the top.
constexpr const char* fragment_source = R"(
uniform vec3 u_top;
uniform vec3 u_bottom;
in float v_height;
out vec4 o_colour;
void main() { o_colour = vec4(mix(u_bottom, u_top, clamp(v_height, 0.0, 1.0)), 1.0); }
)";

}  // namespace

std::unique_ptr<gl_backdrop_pass> gl_backdrop_pass::create() {
  auto program = gl_program::build("backdrop", vertex_source, fragment_source);
  if (!program) return nullptr;
  return std::unique_ptr<gl_backdrop_pass>(new gl_backdrop_pass(std::move(*program)));
}

gl_backdrop_pass::gl_backdrop_pass(gl_program program)
    : program_(std::move(program)), top_(program_.uniform("u_top")), bottom_(program_.uniform("u_bottom")) {
  // A core profile draws nothing without a vertex array bound, even when no input is read.
  glGenVertexArrays(1, &empty_vertex_array_);
}

gl_backdrop_pass::~gl_backdrop_pass() { glDeleteVertexArrays(1, &empty_vertex_array_); }

void gl_backdrop_pass::draw(const backdrop_gradient& colours) const {
  glEnable(GL_DEPTH_TEST);
  // The triangle's depth equals the cleared depth, so GL_LESS would reject all of it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glUseProgram(program_.id());
  glUniform3fv(top_, 1, glm::value_ptr(colours.top));
  glUniform3fv(bottom_, 1, glm::value_ptr(colours.bottom));
  glBindVertexArray(empty_vertex_array_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace engine::render
