// `omori`: the weight's landing place.
// A landing place for the weight tagged "omori1": when that weight touches
// it, the weight freezes where it landed (its body turns kinematic and its
// collider a trigger, so it stays put and blocks nothing for the rest of the
// scene) and the board `ita` plays its animation "otita". Bodies with any
// other tag (the other weights, coins, prizes) cause nothing.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace pelmo {

class omori : public engine::behaviour {
  PELMO_COMPONENT(omori)
 public:
  engine::object_ref ita;

  void describe(engine::fields& f) override { f("ita", ita); }
  void contact_begin(const engine::contact& c) override;
};

}  // namespace pelmo
