// Whether anything can be seen through a see-through part: the kept
// picture of the still parts (gl_still_picture.h) may hold a still pane of
// glass only where nothing drawn each frame lies behind it, as the eye sees
// it, since blended glass must be drawn over what it shows.
#pragma once

#include <glm/vec3.hpp>

namespace engine::render {

// An axis-aligned box in the world.
struct world_extent {
  glm::vec3 centre{0.0f};
  glm::vec3 half{0.0f};
};

// True when, from `eye`, no point of `other` lies behind `glass`: some face
// of the glass's box has the eye and the whole of `other` on its outer
// side, so every line of sight meets `other` before it enters the glass.
// `touching`: how far `other` may reach into the glass through that face
// and still count (a body resting against it, pressed in by the physics'
// contact margin); what reaches in is then not seen through the glass.
// False whenever that cannot be shown this way (a box that reaches further
// into the glass, or lies beyond it), which only costs the kept picture the
// glass.
bool never_behind(const world_extent& glass, glm::vec3 eye, const world_extent& other, float touching = 0.0f);

}  // namespace engine::render
