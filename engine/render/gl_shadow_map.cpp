/*
 * Makes a square depth texture with a framebuffer around it, to be filled with depths as seen from
 * the light and then sampled for shadows. create hands both GL names to the object, which deletes
 * them with itself; if the driver refuses, it returns nullptr and draw_scene uses contact shadows
 * instead.
 */
#include "engine/render/gl_shadow_map.h"

#include <string>

#include "engine/core/log.h"

namespace engine::render {

std::unique_ptr<gl_shadow_map> gl_shadow_map::create(int size) {
  GLuint texture = 0, framebuffer = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling returns a comparison result, not the depth: with 0.40 stored, a reference of 0.35
  // passes and gives 1, while 0.45 gives 0.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  // A depth-only framebuffer: no colour is drawn or read.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Unbound before the status is examined, so success and refusal both leave the window's
  // framebuffer bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log_error("renderer: the driver refuses a shadow map of " + std::to_string(size) + " pixels (status " +
              std::to_string(status) + "); shadows are left out");
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    return nullptr;
  }
  return std::unique_ptr<gl_shadow_map>(new gl_shadow_map(size, texture, framebuffer));
}

gl_shadow_map::~gl_shadow_map() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

// Changes the framebuffer and viewport without restoring them; gl_scene_target::begin_drawing sets
// both again afterwards.
void gl_shadow_map::begin_drawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine::render
