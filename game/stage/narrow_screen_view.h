// `SABUN`: the wider view for narrow screens.
// Widens the camera's view on narrow screens: every frame it compares the
// local x positions of two marker rectangles of the UI, and once the second
// stands 30 reference pixels or more to the right of the first it sets the
// field of view of the camera on its own object to 71 degrees. It never sets
// it back. Where the markers stand (and so which screens count as narrow)
// is the scene's choice.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/scene_parts.h"
#include "engine/ui/rect_transform.h"

namespace pelmo {

class SABUN : public engine::behaviour {
  PELMO_COMPONENT(SABUN)
 public:
  static constexpr float wide_field_of_view = 71.0f;
  static constexpr float threshold = 30.0f;

  engine::object_ref sabu1;
  engine::object_ref sabu2;
  engine::ref<engine::ui::rect_transform> rectTransform1;
  engine::ref<engine::ui::rect_transform> rectTransform2;
  engine::ref<engine::render::camera> cam;

  void describe(engine::fields& f) override;
  // Looks up the two rectangles and the camera.
  void start() override;
  void update() override;
};

}  // namespace pelmo
