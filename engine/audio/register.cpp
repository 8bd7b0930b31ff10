/*
 * Adds sound_source and background_music to the registry it is given.
 */
#include "engine/audio/register.h"

#include "engine/audio/background_music.h"
#include "engine/audio/sound_source.h"

namespace engine {

void register_audio_components(component_registry& registry) {
  registry.add<sound_source>();
  registry.add<background_music>();
}

}  // namespace engine
