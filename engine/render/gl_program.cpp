/*
 * Compiles a vertex and a fragment shader and links them into a GL program that the returned
 * object owns and deletes. The platform's header goes in front of both sources, so they must not
 * carry a #version line themselves. If a step fails, the driver's message is logged, the GL
 * objects made so far are deleted and the caller gets nullopt.
 */
#include "engine/render/gl_program.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::render {
namespace {

std::string info_log(GLuint object, bool is_program) {
  GLint length = 0;
  if (is_program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the terminator and is 0 for no log; the one zeroed byte then reads as an
  // empty string.
  std::vector<char> text(std::size_t(std::max(length, 1)), '\0');
  if (is_program)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint compile(std::string_view name, GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  const char* parts[] = {shader_header(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log_error("renderer: the " + std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
              " shader does not compile: " + info_log(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

const char* gles_shader_header() {
  // ES fragment shaders have no default precision for floats or shadow samplers, and fail to
  // compile without one.
  return "#version 300 es\n"
         "precision highp float;\n"
         "precision highp int;\n"
         "precision highp sampler2DShadow;\n";
}

const char* shader_header() {
#ifdef PELMO_GLES
  return gles_shader_header();
#else
  return "#version 330 core\n";
#endif
}

std::optional<gl_program> gl_program::build(std::string_view name, const char* vertex_source,
                                            const char* fragment_source) {
  const GLuint vs = compile(name, GL_VERTEX_SHADER, vertex_source);
  // Skipped after a vertex failure, so a zero fs stands for either shader failing.
  const GLuint fs = vs ? compile(name, GL_FRAGMENT_SHADER, fragment_source) : 0;
  if (!fs) {
    if (vs) glDeleteShader(vs);
    return std::nullopt;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked here; GL frees them with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    log_error("renderer: the " + std::string(name) + " shaders do not link: " + info_log(program, true));
    glDeleteProgram(program);
    return std::nullopt;
  }
  return gl_program(program);
}

gl_program::~gl_program() {
  if (id_) glDeleteProgram(id_);
}

}  // namespace engine::render
