// `koukaon`: the effect player.
// An effect player: `wa` plays the clip `tore3` once through the scene's
// shared effect source, the sound source of the object named "KOUKA" (looked
// up when the scene starts), without cutting off the source's other sounds.
// Bound to controls and animation events wherever an effect belongs. A scene
// without "KOUKA" plays no effects, and says so in the log once.
#pragma once

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace pelmo {

class koukaon : public engine::behaviour {
  PELMO_COMPONENT(koukaon)
 public:
  engine::sound_clip tore3;
  engine::ref<engine::sound_source> tama;

  void describe(engine::fields& f) override;
  void start() override;
  void wa();
};

}  // namespace pelmo
