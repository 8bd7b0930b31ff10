// A paid play of a real stage machine with the machine itself held still
// (pusher and feeders off), so that only what a test puts in it reaches
// the tray.
#pragma once

#include <memory>
#include <string>

#include "../game_world.h"
#include "game/data/coin_balance.h"
#include "game/stage/feeder.h"
#include "game/stage/pusher.h"

namespace game_test {

inline std::unique_ptr<game_world> still_machine(const std::string& tag, int stage, const char* language = "en") {
  auto g = std::make_unique<game_world>(tag, language, engine::testing::game_paths());
  g->w().load_scene("stage" + std::to_string(stage));
  g->rt.frames(1);
  pelmo::coin_balance::money = 1000;
  g->w().call_operation(nullptr, "gui", "kesi");
  g->w().first<pelmo::PusherScript>()->set_enabled(false);
  for (engine::object* o : g->w().live_objects())
    if (o->get<pelmo::test>() || o->get<pelmo::test1>()) o->set_active(false);
  return g;
}

}  // namespace game_test
