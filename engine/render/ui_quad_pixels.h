// Quads that show a texture pixel for pixel, such as a text label made at
// its size on the screen. Drawn on whole pixels, each screen pixel's centre
// lands on one texel's centre, so sampling the nearest texel gives the same
// picture as blending four, for a quarter of the texture reads. And how
// much a quad shrinks its texture, which tells whether its mipmaps matter.
// And the part of a quad that can show anything of its texture.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/texture_coverage.h"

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

// Whether a plain quad (one that shows no texture) is written without
// blending: opaque, it hides what is under it, and unblended it reads
// nothing of the picture beneath, for the same pixels. Only a large one,
// such as a bar: a draw of its own costs more than blending a small one.
bool written_unblended(const ui_quad& plain);

// How far, in texels of the full-size level, a sample reaches around the
// point it is taken at: its nearest texel, the four a bilinear read
// blends, or, for a texture with mipmaps shrunk `texels_per_pixel` times,
// the texels of the two levels a trilinear read blends, each of which
// stands for a block of full-size texels (with room for the uneven blocks
// of a side that is not a power of two).
enum class quad_sampling { nearest, bilinear, mipmapped };
float sample_reach(quad_sampling sampling, float texels_per_pixel);

// The unturned quad cut down, side by side, to the part whose samples
// (reaching `reach` texels) may meet a texel of `coverage` that is not
// clear, the uv cut with it so that every pixel left reads what it read
// before; a side moves only by a whole pixel or more. Nothing when the
// quad shows nothing; a turned quad as it is.
std::optional<ui_quad> trimmed_to_shown(const ui_quad& q, glm::ivec2 texture_size, const texture_coverage& coverage,
                                        float reach);

}  // namespace engine::render
