// `SAFE`: the safe-area panel.
// Keeps a UI panel inside the screen's safe area (the part no notch,
// rounded corner or system bar covers): its anchors are set to the safe
// area's share of the screen, at start-up and in the first frame a change
// is seen (a rotation, a resize). The panel is expected to have zero
// offsets and a parent that covers the whole screen; its offsets are not
// touched. Compares once a frame and writes only on a change. Main thread
// only.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/platform_info.h"
#include "engine/ui/rect_transform.h"

namespace pelmo {

class SAFE : public engine::behaviour {
  PELMO_COMPONENT(SAFE)
 public:
  engine::ref<engine::ui::rect_transform> _panel;
  // The safe area last applied; all zero until the first fit.
  engine::screen_rect _lastSafeArea;

  void describe(engine::fields& f) override;
  void start() override;
  void update() override;

  // Fits the panel to the current safe area if it has changed.
  void UpdateSafeArea();
};

}  // namespace pelmo
