// `Line`: the line between two weights.
// Keeps a line drawn between two weights, as a rope or chain between them:
// when the scene starts it takes the line renderer of the object named
// "LineRendererObject" (whichever the world's lookup returns, so every Line
// of a scene draws the same line), and every frame it puts the line's first
// point on `omori1` and its second on `omori2`.
//
// A scene without that object draws no line, and says so in the log once.
// An end whose weight has left the scene (a drain took it) stays where the
// weight was last seen.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/scene_parts.h"

namespace pelmo {

class Line : public engine::behaviour {
  PELMO_COMPONENT(Line)
 public:
  engine::object_ref omori1;
  engine::object_ref omori2;
  engine::ref<engine::render::line_renderer> lineY;

  void describe(engine::fields& f) override {
    f("omori1", omori1);
    f("omori2", omori2);
    f("lineY", lineY);
  }
  void start() override;
  void update() override;
};

}  // namespace pelmo
