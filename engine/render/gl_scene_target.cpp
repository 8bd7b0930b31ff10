#include "engine/render/gl_scene_target.h"

#include <string>

#include "engine/core/log.h"

namespace engine::render {
namespace {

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

bool complete(GLuint framebuffer, glm::ivec2 size, int samples) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  log_error("renderer: the driver refuses a " + std::to_string(size.x) + "x" + std::to_string(size.y) +
            " target with " + std::to_string(samples) + " samples (status " + std::to_string(status) + ")");
  return false;
}

}  // namespace

gl_scene_target::~gl_scene_target() { release(); }

void gl_scene_target::release() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteFramebuffers(1, &resolved_framebuffer_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteRenderbuffers(1, &resolved_colour_);
  framebuffer_ = resolved_framebuffer_ = colour_ = depth_ = resolved_colour_ = 0;
  size_ = {0, 0};
  samples_ = -1;
}

bool gl_scene_target::prepare(glm::ivec2 size, int samples) {
  if (size == size_ && samples == samples_ && framebuffer_) return true;
  release();
  GLint max_samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  if (samples > max_samples) samples = max_samples;

  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  colour_ = make_renderbuffer(GL_RGBA8, size, samples);
  depth_ = make_renderbuffer(GL_DEPTH_COMPONENT24, size, samples);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool ok = complete(framebuffer_, size, samples);
  if (ok && samples > 0) {
    glGenFramebuffers(1, &resolved_framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_framebuffer_);
    resolved_colour_ = make_renderbuffer(GL_RGBA8, size, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved_colour_);
    ok = complete(resolved_framebuffer_, size, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    release();
    return false;
  }
  size_ = size;
  samples_ = samples;
  return true;
}

void gl_scene_target::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_.x, size_.y);
}

void gl_scene_target::copy_to_window(glm::ivec2 window_size) const {
  GLuint source = framebuffer_;
  if (samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_framebuffer_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolved_framebuffer_;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, window_size.x, window_size.y, GL_COLOR_BUFFER_BIT,
                    size_ == window_size ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::render
