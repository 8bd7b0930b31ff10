/*
 * Tops up the coins on a timer. Once the clock runs, `fixed_update` counts down and, at each
 * expiry, compares the tagged coins with `full` and drops at most one.
 */
#include "game/stage/coin_hopper.h"

#include "engine/core/world.h"
#include "engine/core/transform.h"

namespace pelmo {

namespace {
constexpr const char* coin_tag = "coin";
}

void coin_hopper::describe(engine::fields& f) {
  f("coin", coin);
  f("drop_min", drop_min);
  f("drop_max", drop_max);
  f("interval", interval);
  f("full", full);
  f("seed", seed);
}

void coin_hopper::start() {
  random_.seed(static_cast<std::minstd_rand::result_type>(seed > 0 ? seed : 1));
  if (full <= 0) full = coins();
  timeleft_ = interval;
  clock_.attach(*this);
}

int coin_hopper::coins() const { return static_cast<int>(the_world().find_all_with_tag(coin_tag).size()); }

// Needs `lo` no greater than `hi`, so no component of `drop_min` may exceed that of `drop_max`.
float coin_hopper::uniform(float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(random_);
}

void coin_hopper::fixed_update() {
  if (!clock_.running()) return;
  timeleft_ -= engine::world::fixed_step;
  if (timeleft_ > 0.0f) return;
  // Restarted before the count, so a full machine is searched once per interval, not every step.
  timeleft_ = interval;
  if (coins() >= full) return;
  const glm::vec3 at(uniform(drop_min.x, drop_max.x), uniform(drop_min.y, drop_max.y),
                     uniform(drop_min.z, drop_max.z));
  // A little tilt, so coins landing on coins slide into place rather than
  // balance flat on top of each other.
  const glm::quat tilt = engine::quat_from_euler_degrees({uniform(-12, 12), uniform(0, 360), uniform(-12, 12)});
  if (engine::object* c = the_world().instantiate(coin, at, tilt, &owner())) {
    // Set again in world coordinates, so the drop point does not depend on how the hopper passed
    // above affects the pose.
    c->set_world_position(at);
    c->set_world_rotation(tilt);
  }
}

}  // namespace pelmo
