// `del`: the drain.
// A drain: whatever touches it (coin, prize, weight, lock) leaves the scene
// at the end of the frame. The gutters beside the catch tray and the floor
// under it are drains, so lost bodies leave at once; a prize taken by a
// drain is not counted by the tray, which skips bodies already on their way
// out.
#pragma once

#include "engine/core/behaviour.h"

namespace pelmo {

class del : public engine::behaviour {
  PELMO_COMPONENT(del)
 public:
  void contact_begin(const engine::contact& c) override;
};

}  // namespace pelmo
