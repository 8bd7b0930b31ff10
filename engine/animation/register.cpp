/*
 * Adds animator to the registry it is given, under its own type.
 */
#include "engine/animation/register.h"

#include "engine/animation/animator.h"

namespace engine {

void register_animation_components(component_registry& registry) { registry.add<animator>(); }

}  // namespace engine
