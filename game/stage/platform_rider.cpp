#include "game/stage/platform_rider.h"

namespace pelmo {

namespace {
constexpr std::string_view platform_tag = "MoveStage";
}

void aaaa::contact_begin(const engine::contact& c) {
  if (c.other_tag != platform_tag) return;
  engine::object* platform = c.other_body ? &c.other_body->owner() : c.other.get();
  // set_parent refuses a platform that hangs below the rider (a cycle).
  if (platform) owner().set_parent(platform, /*keep_world_pose=*/true);
}

void aaaa::contact_end(const engine::contact& c) {
  if (c.other_tag == platform_tag) owner().set_parent(nullptr, /*keep_world_pose=*/true);
}

}  // namespace pelmo
