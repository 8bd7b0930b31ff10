// Registers the audio components (sound_source) for scene files.
#pragma once

#include "engine/core/registry.h"

namespace engine {

void register_audio_components(component_registry& registry);

}  // namespace engine
