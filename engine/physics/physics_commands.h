// The automation's physics commands (docs/automation.md):
//
//   spawn TEMPLATE NAME X Y Z   a copy of the template, named NAME, at X Y Z
//   move NAME X Y Z             places the object (its body follows at the
//                               next physics step: a kinematic one by motion)
//   body NAME                   "KINEMATIC TRIGGER VX,VY,VZ SLEEPING", e.g.
//                               "false false 0,-1.5,0 false"
//
// Header-only, so that the physics library does not depend on the
// automation's.
#pragma once

#include <string>

#include "engine/core/fields.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/testing/automation.h"

namespace engine::physics {

inline glm::vec3 parse_position(const std::vector<std::string_view>& w, std::size_t first) {
  return {static_cast<float>(parse_number_arg(w[first], "X")),
          static_cast<float>(parse_number_arg(w[first + 1], "Y")),
          static_cast<float>(parse_number_arg(w[first + 2], "Z"))};
}

inline object& find_object(world& w, std::string_view name) {
  object* o = w.find_path(name);
  if (!o) o = w.find_any(name);
  if (!o) throw command_error("no object \"" + std::string(name) + "\"");
  return *o;
}

inline void add_physics_commands(automation& a, physics_system& physics) {
  world& w = a.the_world();
  a.add_command("spawn", [&w](std::string_view args, std::ostream&) {
    const auto words = split_words(args);
    if (words.size() != 5) throw command_error("usage: spawn TEMPLATE NAME X Y Z");
    object* o = w.instantiate(words[0], parse_position(words, 2), glm::quat(1, 0, 0, 0));
    if (!o) throw command_error("template \"" + std::string(words[0]) + "\" cannot be made (see log)");
    o->set_name(std::string(words[1]));
  });
  a.add_command("move", [&w](std::string_view args, std::ostream&) {
    const auto words = split_words(args);
    if (words.size() != 4) throw command_error("usage: move NAME X Y Z");
    find_object(w, words[0]).set_world_position(parse_position(words, 1));
  });
  a.add_command("body", [&w, &physics](std::string_view name, std::ostream& out) {
    object& o = find_object(w, name);
    physics.build_pending();
    const body_id id = physics.body_of(o);
    if (!id) throw command_error("\"" + std::string(name) + "\" has no body");
    physics_world& sim = physics.simulation();
    const glm::vec3 v = sim.velocity(id);
    out << (sim.kinematic(id) ? "true" : "false") << ' ' << (sim.trigger(id) ? "true" : "false")
        << ' ' << format_number(v.x) << ',' << format_number(v.y) << ',' << format_number(v.z) << ' '
        << (sim.sleeping(id) ? "true" : "false") << '\n';
  });
}

}  // namespace engine::physics
