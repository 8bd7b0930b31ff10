/*
 * Gives the 3D pass a framebuffer to draw into and carries the result to the window. prepare
 * settles on either the window's own framebuffer or a set of buffers made here, and has to succeed
 * before begin_drawing and copy_to_window are called. Those two learn of the choice through
 * direct(), that is, from framebuffer_ being 0. With samples, the picture passes from multisampled
 * renderbuffers through a blit into a texture, then by a triangle onto the window; without samples
 * the texture is drawn into at once.
 */
#include "engine/render/gl_scene_target.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine::render {
namespace {

// One triangle that covers the screen, its corners made from the vertex
// number, so no vertex buffer is needed.
constexpr const char* present_vertex = R"(
out vec2 v_uv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* present_fragment = R"(
in vec2 v_uv;
uniform sampler2D u_picture;
out vec4 o_colour;
void main() { o_colour = texture(u_picture, v_uv); }
)";

GLuint make_renderbuffer(GLenum format, glm::ivec2 size, int samples) {
  GLuint name = 0;
  glGenRenderbuffers(1, &name);
  glBindRenderbuffer(GL_RENDERBUFFER, name);
  if (samples > 0)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
  return name;
}

GLuint make_picture(glm::ivec2 size) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // No mipmaps are made, and GL's default minifying filter needs them: without this line the
  // texture would be incomplete and not sample as the picture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  return name;
}

// Judges whichever framebuffer is bound to GL_FRAMEBUFFER, so the caller binds the one it means
// first; size and samples serve only the message.
bool complete(glm::ivec2 size, int samples) {
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  log_error("renderer: the driver refuses a " + std::to_string(size.x) + "x" + std::to_string(size.y) +
            " target with " + std::to_string(samples) + " samples (status " + std::to_string(status) + ")");
  return false;
}

// Leaves the window's framebuffer bound. bits starts at 0, so a query that writes nothing counts
// as no depth buffer.
bool window_has_depth() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint bits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
  return bits > 0;
}

}  // namespace

std::unique_ptr<gl_scene_target> gl_scene_target::create() {
  auto present = gl_program::build("present", present_vertex, present_fragment);
  if (!present) return nullptr;
  return std::unique_ptr<gl_scene_target>(new gl_scene_target(std::move(*present), window_has_depth()));
}

gl_scene_target::gl_scene_target(gl_program present, bool window_has_depth)
    : present_(std::move(present)),
      present_texture_(present_.uniform("u_picture")),
      window_has_depth_(window_has_depth) {
  // The core profile refuses to draw with no vertex array bound, even when the shader reads no
  // attributes.
  glGenVertexArrays(1, &empty_vertex_array_);
}

gl_scene_target::~gl_scene_target() {
  release();
  glDeleteVertexArrays(1, &empty_vertex_array_);
}

// Works on a half-built set too, since GL ignores the name 0 in these deletes. Zeroing the names
// prevents a second delete and makes direct() true again.
void gl_scene_target::release() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteFramebuffers(1, &resolved_framebuffer_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteTextures(1, &picture_);
  framebuffer_ = resolved_framebuffer_ = colour_ = depth_ = picture_ = 0;
  prepared_ = false;
}

bool gl_scene_target::prepare(glm::ivec2 size, int samples, glm::ivec2 window_size) {
  GLint max_samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  // Clamped before the comparisons below: with a limit of 4, a request for 8 is compared as 4 and
  // matches the buffers already made.
  if (samples > max_samples) samples = max_samples;
  // Own buffers suit a window of any size, as the copy stretches them. A direct picture holds only
  // while it matches the window: 800x600 drawn directly needs buffers once the window becomes
  // 1600x1200.
  if (prepared_ && size == size_ && samples == samples_ && (!direct() || size == window_size)) return true;
  // Refused once, refused again: do not ask (and log) every frame.
  if (size == refused_size_ && samples == refused_samples_) return false;
  release();
  size_ = size;
  samples_ = samples;
  // release has left framebuffer_ at 0, which is what marks this case as direct.
  if (samples == 0 && size == window_size && window_has_depth_) {
    prepared_ = true;
    return true;
  }

  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  if (samples > 0) {
    colour_ = make_renderbuffer(GL_RGBA8, size, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  }
  picture_ = make_picture(size);
  if (samples == 0) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
  // Depth takes the same sample count as the colour buffer; a framebuffer that mixes counts is
  // incomplete.
  depth_ = make_renderbuffer(GL_DEPTH_COMPONENT24, size, samples);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool ok = complete(size, samples);
  if (ok && samples > 0) {
    glGenFramebuffers(1, &resolved_framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
    ok = complete(size, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    release();
    refused_size_ = size;
    refused_samples_ = samples;
    return false;
  }
  prepared_ = true;
  return true;
}

void gl_scene_target::begin_drawing(glm::vec4 clear_colour, glm::ivec2 origin) const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // glClear ignores the viewport but obeys the scissor test, so draw_scene sets its scissor only
  // after this call.
  if (direct()) {
    glViewport(origin.x, origin.y, size_.x, size_.y);
    glClear(GL_DEPTH_BUFFER_BIT);
    return;
  }
  glViewport(0, 0, size_.x, size_.y);
  glClearColor(clear_colour.r, clear_colour.g, clear_colour.b, clear_colour.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void gl_scene_target::copy_to_window(glm::ivec2 window_size, glm::ivec2 origin, int first_row, int end_row) const {
  if (direct()) return;
  if (samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_framebuffer_);
    // A multisample resolve needs source and destination rectangles of equal size, so the
    // stretching is left to the triangle.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(origin.x, origin.y, window_size.x, window_size.y);
  const bool some_rows = first_row > 0 || (end_row >= 0 && end_row < window_size.y);
  if (some_rows) {
    glEnable(GL_SCISSOR_TEST);
    // The scissor trims rows while the viewport stays whole, so the picture keeps its scale. In a
    // window 600 high, rows 100 to 400 give a height of 300, and an end_row of -1 gives 500. The
    // max avoids a negative height, which GL rejects.
    glScissor(origin.x, origin.y + first_row, window_size.x, std::max(0, (end_row < 0 ? window_size.y : end_row) - first_row));
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(present_.id());
  glUniform1i(present_texture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture_);
  glBindVertexArray(empty_vertex_array_);
  // Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), counterclockwise, so the triangle
  // reaches past every edge of the viewport.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  if (some_rows) glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::render
