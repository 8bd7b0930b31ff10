// What the kept picture of a scene's still instances (gl_still_picture.h)
// depends on, folded into one number: the view, the light, the backdrop,
// the clear colour, the quality preset, the picture's size, every opaque
// still instance and every pane of still glass it holds, in order. Two
// frames with the same number draw the same still picture; anything else
// in the frame (the moving instances, glass it does not hold, the lines,
// the rows the UI hides) leaves it as it is. Compared each frame, so it is cheap: about 60 instances in a
// machine.
#pragma once

#include <cstdint>
#include <span>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/quality.h"

namespace engine::render {

// An opaque instance that the kept picture holds: still and opaque. Still
// glass is held only where nothing drawn each frame can be seen through it
// (gl_mesh_pass::choose_kept_glass); other see-through instances are drawn
// over everything each frame.
bool kept_in_still_picture(const mesh_instance& instance);

// `size`: the picture's pixels; `view_size`: the window's area it fills,
// whose shape the projection takes; `kept_glass`: a flag per scene mesh,
// set for the still glass the picture holds (none when empty).
std::uint64_t still_picture_key(const scene_draw_list& scene, const quality_preset& preset, glm::ivec2 size,
                                glm::ivec2 view_size, glm::vec4 clear_colour,
                                std::span<const std::uint8_t> kept_glass = {});

}  // namespace engine::render
