/*
 * Stands between the game and whichever back end opened: it clamps volumes, records plays,
 * remembers the current music and passes the rest on. The constructor always leaves a back end in
 * place, so the other methods use backend_ without a check.
 */
#include "engine/audio/audio_device.h"

#include "engine/audio/audio_backend.h"
#include "engine/audio/mixer_backend.h"
#include "engine/audio/null_backend.h"
#include "engine/core/log.h"

namespace engine {

audio_device::audio_device(std::filesystem::path sounds, output out) {
  if (out == output::sound_card) backend_ = mixer_backend::open(std::move(sounds));
  // Read before the null back end fills the gap, after which the pointer would no longer tell the
  // two apart.
  mixing_ = backend_ != nullptr;
  if (!backend_) backend_ = std::make_unique<null_backend>();
  backend_->set_master_volume(master_volume_);
  log_info("audio: " + backend_->name());
}

audio_device::~audio_device() = default;

std::string audio_device::back_end() const { return backend_->name(); }

void audio_device::play(const sound_clip& clip, float volume) {
  if (clip.empty()) return;
  ++played_[clip.name()];
  ++total_played_;
  last_played_ = clip.name();
  if (paused_) return;
  backend_->play(clip.name(), unit_volume(volume));
}

void audio_device::play_music(const sound_clip& clip, float volume) {
  music_volume_ = unit_volume(volume);
  // An empty request must not match empty music_; it goes on to the back end as a stop.
  if (clip.name() == music_ && !music_.empty()) {
    backend_->set_music_volume(music_volume_);
    return;
  }
  music_ = clip.name();
  // Forgetting a name that failed lets the next request try it again instead of only setting the
  // volume.
  if (!backend_->play_music(music_, music_volume_)) music_.clear();
}

void audio_device::set_paused(bool paused) {
  paused_ = paused;
  backend_->set_paused(paused);
}

void audio_device::set_master_volume(float volume) {
  master_volume_ = unit_volume(volume);
  backend_->set_master_volume(master_volume_);
}

int audio_device::times_played(std::string_view clip) const {
  const auto it = played_.find(clip);
  return it == played_.end() ? 0 : it->second;
}

void audio_device::clear_record() {
  played_.clear();
  last_played_.clear();
  total_played_ = 0;
}

}  // namespace engine
