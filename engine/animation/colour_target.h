// Something whose colour an animation can set: a mesh renderer's tint, a UI
// image's colour, a label's text colour. A component that has a colour
// implements this beside engine::component; the animator finds it on the
// animated object with dynamic_cast. Main thread only.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class colour_target {
 public:
  virtual ~colour_target() = default;
  // Red, green, blue, alpha, each 0 to 1.
  virtual void set_colour(glm::vec4 rgba) = 0;
};

}  // namespace engine
