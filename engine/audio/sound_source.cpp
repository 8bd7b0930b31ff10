/*
 * Multiplies its own volume by the caller's scale, so 0.5 and 0.5 play at 0.25; the device clamps
 * the product.
 */
#include "engine/audio/sound_source.h"

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void sound_source::play_one_shot(const sound_clip& clip, float volume_scale) {
  if (clip.empty()) {
    log_error("sound_source on \"" + owner().path() + "\": no sound to play");
    return;
  }
  audio_device* device = owner().owner_world().service<audio_device>();
  if (!device) return;
  device->play(clip, volume * volume_scale);
}

}  // namespace engine
