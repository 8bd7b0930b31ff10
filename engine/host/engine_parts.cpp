/*
 * Collects the component registrations of the engine's parts and builds those parts around one
 * world, sound first.
 */
#include "engine/host/engine_parts.h"

#include "engine/animation/register.h"
#include "engine/audio/register.h"
#include "engine/physics/register.h"
#include "engine/render/scene_parts.h"
#include "engine/ui/register.h"

namespace engine {

void register_engine_components(component_registry& r) {
  register_audio_components(r);
  register_animation_components(r);
  ui::register_ui_components(r);
  render::register_scene_parts(r);
  physics::register_physics_components(r);
}

engine_parts::engine_parts(world& w, bool headless)
    : world_(w),
      audio_(std::make_unique<audio_device>(
          audio_device::sounds_folder(w.paths()),
          headless ? audio_device::output::none : audio_device::output::sound_card)) {
  w.set_service(audio_.get());
  // Set before the world can call audio_pause_, which uses the pointer unchecked.
  audio_pause_.audio = audio_.get();
  w.add_system(audio_pause_);
  animation_.install(w);
  ui_ = std::make_unique<ui::ui_system>(w);
  physics_ = std::make_unique<physics::physics_system>(w);
  tweens_ = std::make_unique<tween::tween_system>(w);
}

// The world keeps a plain pointer to audio_pause_ and outlives it, so it is removed before the
// members go.
engine_parts::~engine_parts() { world_.remove_system(audio_pause_); }

}  // namespace engine
