// Quads that show a texture pixel for pixel, such as a text label made at
// its size on the screen. Drawn on whole pixels, each screen pixel's centre
// lands on one texel's centre, so sampling the nearest texel gives the same
// picture as blending four, for a quarter of the texture reads. And how
// much a quad shrinks its texture, which tells whether its mipmaps matter.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/draw_list.h"

namespace engine::render {

// Unturned, and as many screen pixels wide and high as the texels of
// `texture_size` that its uv rectangle shows (to within a hundredth of a
// pixel, what placing a label through its layout leaves over).
bool shows_texels_one_to_one(const ui_quad& q, glm::ivec2 texture_size);

// How many texels of `texture_size` the quad spreads over one screen pixel,
// along the axis where it spreads the most: above 1 the texture is drawn
// smaller than it is.
float texels_per_pixel(const ui_quad& q, glm::ivec2 texture_size);

// The quad moved by at most half a pixel, so that its corners fall on whole
// pixels; its size is kept.
ui_quad on_whole_pixels(ui_quad q);

}  // namespace engine::render
