// A handle to a texture of a renderer: an atlas, a picture loaded at run
// time or a line of text. The renderer that made it owns the texture; the
// handle is a plain number, valid until destroy_texture or the renderer's
// end. The default handle names no texture (a quad drawn with it is plain
// colour).
#pragma once

#include <compare>
#include <cstdint>

namespace engine::render {

struct texture_id {
  std::uint32_t value = 0;

  explicit operator bool() const { return value != 0; }
  friend auto operator<=>(const texture_id&, const texture_id&) = default;
};

}  // namespace engine::render
