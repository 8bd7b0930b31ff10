// Every engine part a world of the game runs with, made and wired in one
// place for the game and for tests: the component types they bring (for the
// scene loader), and the systems and services they add to a world (sound,
// animation, UI, physics). Drawing is not here: the application adds a renderer when
// it has a window.
//
// Order: register_engine_components into the registry, make the world, then
// make engine_parts for it before the first scene is built. At the end:
// world.destroy_all_objects(), then free the parts, then the world. Main
// thread only.
#pragma once

#include <memory>

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_device.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

void register_engine_components(component_registry& r);

class engine_parts {
 public:
  // headless: no sound card is opened (plays are only recorded).
  // The sound device pauses with the application.
  engine_parts(world& w, bool headless);
  ~engine_parts();

  audio_device& audio() { return *audio_; }
  ui::ui_system& ui() { return *ui_; }
  physics::physics_system& physics() { return *physics_; }

 private:
  // Sound stops while the application is paused.
  struct audio_pause final : world_system {
    audio_device* audio = nullptr;
    void application_pause(world&, bool paused) override { audio->set_paused(paused); }
  };

  world& world_;
  std::unique_ptr<audio_device> audio_;
  audio_pause audio_pause_;
  animation_system animation_;
  std::unique_ptr<ui::ui_system> ui_;
  std::unique_ptr<physics::physics_system> physics_;
  std::unique_ptr<tween::tween_system> tweens_;
};

}  // namespace engine
