// The physics components that scene files may name.
#pragma once

namespace engine {
class component_registry;
}

namespace engine::physics {

void register_physics_components(component_registry& r);

}  // namespace engine::physics
