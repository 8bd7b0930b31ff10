/*
 * Hands its clip to the device on start, so an empty clip silences earlier music.
 */
#include "engine/audio/background_music.h"

#include "engine/audio/audio_device.h"
#include "engine/core/world.h"

namespace engine {

void background_music::start() {
  if (audio_device* device = the_world().service<audio_device>()) device->play_music(clip, volume);
}

}  // namespace engine
