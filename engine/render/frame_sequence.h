// Keeps a renderer's calls in frame order (begin, scene, ui..., end) and
// logs the first call out of order in each frame, so that a misordered
// caller is told once instead of every frame. Each check returns whether
// the call may go ahead.
#pragma once

#include <string_view>

namespace engine::render {

class frame_sequence {
 public:
  bool begin();
  bool scene();
  bool ui();
  bool capture();
  bool end();
  bool in_frame() const { return step_ != step::idle; }

 private:
  enum class step { idle, begun, scene_drawn, ui_drawn };
  bool refuse(std::string_view call, std::string_view why);

  step step_ = step::idle;
  bool complained_ = false;
};

}  // namespace engine::render
