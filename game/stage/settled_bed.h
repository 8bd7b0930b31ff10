// `settled_start`: a machine that starts at rest.
// A machine's coin bed, its own parts and the prizes it starts with, as
// they lay once they had come to rest: worked out when the game is built
// (tools/settle), by playing the machine in and letting it settle, and
// written to the generated folder as beds/SCENE.json. When a stage scene
// loads, `settled_start` (on the machine's root object) puts every coin and
// body there before the first physics step, asleep, so the play opens on a
// full, quiet bed instead of coins dropping into place in front of the
// player; the bed wakes where the pusher or a falling prize touches it.
//
// The file lists the resting place of each coin (coins are alike, so they
// are given out in order), of every other moving body of the machine, in
// the order they stand in the scene, with its name to check against, and
// of the prizes the machine starts with (those of the scene's
// `field_prizes` that came to rest on the field), by prize number. The bed
// lies against the pusher plate at its place, where the plate rests until
// the play is paid (machine_clock.h), so its first stroke shoves the bed.
// A machine whose file is missing, or no longer matches the scene, starts
// as the scene lays it out, without starting prizes (logged); the build
// always makes the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace pelmo {

struct resting_pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct settled_body {
  std::string name;
  resting_pose pose;
};

struct settled_machine {
  std::vector<resting_pose> coins;
  std::vector<settled_body> bodies;
  std::vector<settled_body> prizes;  // name: the prize's template
};

// The coins (tag "coin") under `machine`, and its other bodies that move
// under physics (not kinematic), shown or hidden, in scene order.
std::vector<engine::object*> machine_coins(engine::object& machine);
std::vector<engine::object*> machine_bodies(engine::object& machine);
// A group of starting prizes: `field_prizes`, `field_prizes_brink`...
bool is_field_prizes(const engine::object& group);
// The starting prizes of the machine's shown groups of them.
std::vector<engine::object*> machine_field_prizes(engine::object& machine);

// The state of the machine now: its coins, `bodies` and `prizes`.
settled_machine read_machine_state(engine::object& machine, const std::vector<engine::object*>& bodies,
                                   const std::vector<engine::object*>& prizes);
std::string write_settled_machine(const settled_machine& m);
// nullopt, with the reason in `error`, for text that is no settled state.
std::optional<settled_machine> parse_settled_machine(const std::string& text, std::string& error);
// Puts the machine's coins and bodies where `m` says and makes its prizes;
// false, with the reason in `error`, when `m` does not fit the machine
// (nothing is moved).
bool place_settled_machine(engine::object& machine, const settled_machine& m, std::string& error);

// Where the settled state of a scene is kept, under the generated folder.
std::filesystem::path settled_machine_file(const std::filesystem::path& generated, const std::string& scene);

class settled_start : public engine::behaviour {
  PELMO_COMPONENT(settled_start)
 public:
  // The scene whose settled state to load; empty: the active scene.
  std::string state;

  void describe(engine::fields& f) override { f("state", state); }
  void awake() override;
};

}  // namespace pelmo
