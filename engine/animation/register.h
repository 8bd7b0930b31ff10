// Registers the animation components (animator) for scene files.
#pragma once

#include "engine/core/registry.h"

namespace engine {

void register_animation_components(component_registry& registry);

}  // namespace engine
