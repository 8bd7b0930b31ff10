#include "engine/render/gl_contact_shadow_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_attributes.h"

namespace engine::render {
namespace {

// A quad from the vertex number alone (a strip of four), spread a little
// beyond the body's footprint, just above its underside: a tenth less far
// than the patch once reached, whose outer tenth was all but clear (under
// a twentieth dark) yet cost its pixels; the fade starts further out to
// keep the darkness just beyond the body's rim.
constexpr const char* vertex_source = R"(
layout(location = 0) in vec3 i_centre;
layout(location = 1) in vec2 i_half;
uniform mat4 u_view_projection;
out vec2 v_across;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  v_across = corner;
  vec2 reach = i_half * 1.35 + 0.05;
  vec3 world = i_centre + vec3(corner.x * reach.x, 0.004, corner.y * reach.y);
  gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

// Darkest in the middle, fading to nothing at the patch's rim.
constexpr const char* fragment_source = R"(
in vec2 v_across;
out vec4 o_colour;
void main() {
  float d = length(v_across);
  o_colour = vec4(0.0, 0.0, 0.0, 0.6 * (1.0 - smoothstep(0.55, 1.0, d)));
}
)";

}  // namespace

std::unique_ptr<gl_contact_shadow_pass> gl_contact_shadow_pass::create() {
  auto program = gl_program::build("contact shadow", vertex_source, fragment_source);
  if (!program) return nullptr;
  return std::unique_ptr<gl_contact_shadow_pass>(new gl_contact_shadow_pass(std::move(*program)));
}

gl_contact_shadow_pass::gl_contact_shadow_pass(gl_program program)
    : program_(std::move(program)), view_projection_(program_.uniform("u_view_projection")) {
  static_assert(sizeof(gl_mesh_pass::footprint) == sizeof(float) * 5, "footprint must be tightly packed");
  glGenVertexArrays(1, &vertex_array_);
  glBindVertexArray(vertex_array_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_.buffer());
  set_float_attributes(0, {3, 2}, 1);
  glBindVertexArray(0);
}

gl_contact_shadow_pass::~gl_contact_shadow_pass() { glDeleteVertexArrays(1, &vertex_array_); }

void gl_contact_shadow_pass::draw(const std::vector<gl_mesh_pass::footprint>& under, const glm::mat4& view_projection,
                                  frame_stats& stats) {
  if (under.empty()) return;
  instances_.upload(GL_ARRAY_BUFFER, under);
  glUseProgram(program_.id());
  glUniformMatrix4fv(view_projection_, 1, GL_FALSE, glm::value_ptr(view_projection));
  glEnable(GL_BLEND);
  // The patch is black: it only darkens what lies beneath by its alpha.
  glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  // Seen from above or below alike.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vertex_array_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(under.size()));
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  stats.contact_shadows += int(under.size());
  stats.triangles += 2 * int(under.size());
}

}  // namespace engine::render
