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

// How a texture is going to be drawn, which decides whether it gets
// mipmaps:
//   scaled        a sprite or picture drawn at whatever size the layout
//                 gives it: with mipmaps, so that it stays smooth drawn small
//   pixel_exact   a picture made at its size on the screen, such as a line
//                 of text: no mipmaps, which it would never use and which
//                 cost a software rasteriser a pass per level each time a
//                 changing label is made anew
enum class texture_use : std::uint8_t { scaled, pixel_exact };

}  // namespace engine::render
