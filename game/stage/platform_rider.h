// `aaaa`: the platform rider.
// Lets its object ride on moving platforms: touching an object tagged
// "MoveStage", it becomes that platform's child (of the platform's body's
// object), keeping its place in the world, so it moves along with the
// platform; when contact with any "MoveStage" object ends it goes back to the
// top of the scene, keeping its place, even if it had another parent before
// or still touches another platform.
//
// A rider moves with its platform as a child does: for a dynamic rider, the
// platform is best fixed scenery moved by code or an animation (a platform
// body moved by physics would carry it by friction as well).
#pragma once

#include "engine/core/behaviour.h"

namespace pelmo {

class aaaa : public engine::behaviour {
  PELMO_COMPONENT(aaaa)
 public:
  void contact_begin(const engine::contact& c) override;
  void contact_end(const engine::contact& c) override;
};

}  // namespace pelmo
