/*
 * Walks the list of sizes twice, first for the stride that each pointer call needs, then to enable
 * and point each input: {3, 2} gives a stride of 20 bytes and offsets 0 and 12.
 */
#include "engine/render/gl_attributes.h"

#include <cstddef>

namespace engine::render {

void set_float_attributes(GLuint first, std::initializer_list<GLint> sizes, GLuint divisor) {
  GLsizei stride = 0;
  for (GLint n : sizes) stride += GLsizei(sizeof(float)) * n;
  std::size_t offset = 0;
  GLuint location = first;
  for (GLint n : sizes) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(location, divisor);
    offset += sizeof(float) * std::size_t(n);
    ++location;
  }
}

}  // namespace engine::render
