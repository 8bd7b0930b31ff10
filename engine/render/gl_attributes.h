// Vertex inputs read from the bound array buffer, for vertices made of
// floats only, packed with no gaps: one input per entry of `sizes` (its
// number of floats), at locations `first`, `first + 1`... A matrix input is
// one entry per column. divisor 1 makes them per-instance inputs.
// Records into the bound vertex array; needs a current GL context.
#pragma once

#include <initializer_list>

#include <epoxy/gl.h>

namespace engine::render {

void set_float_attributes(GLuint first, std::initializer_list<GLint> sizes, GLuint divisor = 0);

}  // namespace engine::render
