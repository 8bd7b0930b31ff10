// A software rasteriser (llvmpipe) compiles a fragment shader variant for
// each texture state a draw first meets: whether the texture's sides are
// powers of two, whether it has mipmaps, how it is sampled. The compile runs
// on the drawing thread in that draw and takes tens of milliseconds: the
// first prize card over a machine (a 256x256 picture among labels) made a
// frame of 80 to 97 ms. The renderer meets each state in its first frames
// instead, with small textures drawn outside the picture.
#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/texture_id.h"

namespace engine::render {

// The textures to make for it: each use, with each side a power of two or
// not.
std::vector<std::pair<glm::ivec2, texture_use>> warm_up_texture_kinds();

// Quads that show `texture` (of `size` texels) texel for texel, enlarged and
// shrunk, so that it is sampled each way the UI samples a texture; all of
// them left of the picture (x below 0), where nothing is drawn.
std::vector<ui_quad> warm_up_quads(texture_id texture, glm::ivec2 size);

// The picture for such a texture: every texel half covered, since the UI
// pass draws nothing of a quad whose texels are all clear.
rgba_image warm_up_image(glm::ivec2 size);

// A plain opaque quad left of the picture: the UI pass writes those
// without blending, which is a state of its own.
ui_quad warm_up_opaque_quad();

}  // namespace engine::render
