// The one place that names every behaviour type of the game for the scene
// loader and the automation.
#pragma once

namespace engine {
class component_registry;
}

namespace pelmo {

void register_game_behaviours(engine::component_registry& r);

}  // namespace pelmo
