#include "engine/render/gl_still_picture.h"

#include <string>

#include "engine/core/log.h"

namespace engine::render {
namespace {

// One triangle over the target; each pixel takes the kept pixel under it,
// depth and all (read exactly, without filtering).
constexpr const char* vertex_source = R"(
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The depth read in full (OpenGL ES reads a texture at low precision
// unless told).
constexpr const char* fragment_source = R"(
uniform sampler2D u_colour;
uniform highp sampler2D u_depth;
uniform ivec2 u_origin;
out vec4 o_colour;
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy) - u_origin;
  o_colour = texelFetch(u_colour, at, 0);
  gl_FragDepth = texelFetch(u_depth, at, 0).r;
}
)";

GLuint make_texture(GLint format, GLenum layout, GLenum type, glm::ivec2 size) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, format, size.x, size.y, 0, layout, type, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

}  // namespace

gl_still_picture::shader_sources gl_still_picture::put_back_shader_sources() {
  return {vertex_source, fragment_source};
}

std::unique_ptr<gl_still_picture> gl_still_picture::create(still_restore restore) {
  auto program = gl_program::build("still picture", vertex_source, fragment_source);
  if (!program) return nullptr;
  return std::unique_ptr<gl_still_picture>(new gl_still_picture(std::move(*program), restore));
}

gl_still_picture::gl_still_picture(gl_program program, still_restore restore)
    : program_(std::move(program)),
      colour_uniform_(program_.uniform("u_colour")),
      depth_uniform_(program_.uniform("u_depth")),
      origin_uniform_(program_.uniform("u_origin")),
      restore_(restore) {
  glGenVertexArrays(1, &empty_vertex_array_);
}

gl_still_picture::~gl_still_picture() {
  release();
  glDeleteVertexArrays(1, &empty_vertex_array_);
}

void gl_still_picture::release() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &colour_);
  glDeleteTextures(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
  size_ = glm::ivec2(0);
  kept_.reset();
  copies_ = false;
}

namespace {

// The depth format of `framebuffer`'s depth buffer, as a texture's internal
// format, when the kept depth can be stored in one like it (so that the
// framebuffer copy takes it): 0 when it has no depth, a stencil beside it,
// or a layout without a texture format of the same bits.
GLenum depth_format_of(GLuint framebuffer) {
#ifdef PELMO_GLES
  // WebGL does not say how a page's own buffer stores its depth, and
  // refuses the copy when the formats differ.
  if (framebuffer == 0) return 0;
#endif
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  const GLenum depth = framebuffer == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
  const GLenum stencil = framebuffer == 0 ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
  const auto query = [](GLenum attachment, GLenum what) {
    GLint value = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, what, &value);
    return value;
  };
  if (query(depth, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_NONE) return 0;
  if (query(stencil, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) != GL_NONE &&
      query(stencil, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) != 0)
    return 0;
  const GLint bits = query(depth, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
  const GLint type = query(depth, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE);
  if (type == GL_FLOAT) return bits == 32 ? GL_DEPTH_COMPONENT32F : 0;
  if (type != GL_UNSIGNED_NORMALIZED) return 0;
  switch (bits) {
    case 16: return GL_DEPTH_COMPONENT16;
    case 24: return GL_DEPTH_COMPONENT24;
#ifndef PELMO_GLES
    case 32: return GL_DEPTH_COMPONENT32;  // an X server's visual may have it; OpenGL ES has no such texture
#endif
    default: return 0;
  }
}

GLenum depth_type_of(GLenum format) {
  switch (format) {
    case GL_DEPTH_COMPONENT16: return GL_UNSIGNED_SHORT;
    case GL_DEPTH_COMPONENT32F: return GL_FLOAT;
    default: return GL_UNSIGNED_INT;
  }
}

}  // namespace

bool gl_still_picture::prepare(glm::ivec2 size, GLuint target) {
  if (framebuffer_ && size == size_ && target == target_) return true;
  if (size == refused_size_ && target == refused_target_) return false;
  release();
  // Stored as the target stores it, the picture goes back by the copy;
  // else in 24 bits, and by drawing.
  const GLenum like_target = restore_ == still_restore::copy ? depth_format_of(target) : 0;
  copies_ = like_target != 0;
  const GLenum depth_format = copies_ ? like_target : GL_DEPTH_COMPONENT24;
  // As the 3D target's own picture is made (gl_scene_target.cpp), so that
  // a software rasteriser copies one into the other as memory.
  colour_ = make_texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, size);
  depth_ = make_texture(GLint(depth_format), GL_DEPTH_COMPONENT, depth_type_of(depth_format), size);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log_error("renderer: the driver refuses a " + std::to_string(size.x) + "x" + std::to_string(size.y) +
              " still picture (status " + std::to_string(status) + "); every mesh is drawn each frame");
    release();
    refused_size_ = size;
    refused_target_ = target;
    return false;
  }
  size_ = size;
  target_ = target;
  return true;
}

void gl_still_picture::begin_drawing(glm::vec4 clear_colour) const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_.x, size_.y);
  glClearColor(clear_colour.r, clear_colour.g, clear_colour.b, clear_colour.a);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void gl_still_picture::put_back(glm::ivec2 origin, int first_row, int end_row) const {
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  if (copies_) {
    // Only the rows asked for, without a scissor: a software rasteriser
    // then copies the memory as it is, where a scissor would make it draw.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_);
    glBlitFramebuffer(0, first_row, size_.x, end_row, origin.x, origin.y + first_row, origin.x + size_.x,
                      origin.y + end_row, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glDepthFunc(GL_LESS);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glEnable(GL_SCISSOR_TEST);
  glScissor(origin.x, origin.y + first_row, size_.x, end_row - first_row);
  glDepthFunc(GL_ALWAYS);
  glDisable(GL_BLEND);
  glUseProgram(program_.id());
  glUniform1i(colour_uniform_, 0);
  glUniform1i(depth_uniform_, 1);
  glUniform2i(origin_uniform_, origin.x, origin.y);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glBindVertexArray(empty_vertex_array_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthFunc(GL_LESS);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::render
