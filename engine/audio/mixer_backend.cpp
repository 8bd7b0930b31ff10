/*
 * Drives SDL2_mixer's global state. Opening starts SDL's audio subsystem and then the mixer, and
 * the destructor closes them in reverse after releasing every sound. A one-shot goes from the
 * chunk cache to a free channel, which gets its volume and is started; music uses the mixer's
 * separate music stream, with one handle owned at a time.
 */
#include "engine/audio/mixer_backend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int sample_rate = 44100;
constexpr int output_channels = 2;
constexpr int buffer_samples = 1024;
constexpr int first_channels = 32;
constexpr int channel_step = 16;
constexpr int max_channels = 256;

// Maps 0 to 1 onto SDL's integer scale, whose top is 128: 0.35 gives 44.8, rounded to 45. The
// clamp matters because SDL2_mixer takes a negative volume as a query and changes nothing.
int mixer_volume(float volume) {
  return static_cast<int>(std::lround(unit_volume(volume) * MIX_MAX_VOLUME));
}

// Empty on success, else why the audio output did not open.
std::string try_open_audio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
  if (Mix_OpenAudio(sample_rate, MIX_DEFAULT_FORMAT, output_channels, buffer_samples) != 0) {
    // Copied before the subsystem is shut down, since SDL's error text lives in a buffer that
    // later calls may overwrite.
    std::string why = Mix_GetError();
    // Balances the init above; the subsystem must also be down for a second attempt to pick
    // another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // An empty string means success to the caller, so a failure without a message needs some text.
    return why.empty() ? "Mix_OpenAudio failed" : why;
  }
  return {};
}

}  // namespace

std::unique_ptr<mixer_backend> mixer_backend::open(std::filesystem::path folder) {
  std::string why = try_open_audio();
  if (!why.empty()) {
    log_info("audio: no sound card (" + why + "); trying the dummy driver");
    // The driver is read only when the audio subsystem starts; the override
    // beats SDL_AUDIODRIVER from the environment, and is dropped at once so
    // that a later open tries the real card again.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    why = try_open_audio();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!why.empty()) {
      log_error("audio: no audio driver opens (" + why + "); sounds are off");
      return nullptr;
    }
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  // The constructor is private, which rules out std::make_unique.
  return std::unique_ptr<mixer_backend>(
      new mixer_backend(std::move(folder), driver ? driver : "unknown"));
}

mixer_backend::mixer_backend(std::filesystem::path folder, std::string driver)
    : folder_(std::move(folder)), driver_(std::move(driver)) {
  channels_ = Mix_AllocateChannels(first_channels);
}

mixer_backend::~mixer_backend() {
  // Playback is halted before the data it reads is freed, and the mixer closes only after its
  // chunks and music are gone.
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  Mix_HaltChannel(-1);
  for (auto& [name, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* mixer_backend::chunk(std::string_view clip) {
  // A hit may be nullptr, the mark of a clip that failed to load earlier; the file is not tried
  // again.
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
  const std::filesystem::path file = folder_ / (std::string(clip) + ".wav");
  Mix_Chunk* c = Mix_LoadWAV(file.c_str());
  if (!c)
    log_error("audio: cannot load sound \"" + std::string(clip) + "\" from " + file.string() +
              ": " + Mix_GetError());
  chunks_.emplace(std::string(clip), c);
  return c;
}

int mixer_backend::free_channel() {
  int ch = Mix_GroupAvailable(-1);
  // Grows from 32 channels by 16 at a time up to 256, and stops as soon as one is free. A negative
  // result means that all of them are busy at the limit.
  while (ch < 0 && channels_ < max_channels) {
    channels_ = Mix_AllocateChannels(std::min(channels_ + channel_step, max_channels));
    ch = Mix_GroupAvailable(-1);
  }
  return ch;
}

bool mixer_backend::play(std::string_view clip, float volume) {
  Mix_Chunk* c = chunk(clip);
  if (!c) return false;
  const int ch = free_channel();
  if (ch < 0) {
    log_error("audio: all " + std::to_string(channels_) + " channels are busy; \"" +
              std::string(clip) + "\" is dropped");
    return false;
  }
  // The volume is set before the channel starts, so the mixer thread never
  // mixes a block of this shot at the previous shot's volume.
  Mix_Volume(ch, mixer_volume(volume));
  if (Mix_PlayChannel(ch, c, 0) < 0) {
    log_error("audio: cannot play \"" + std::string(clip) + "\": " + Mix_GetError());
    return false;
  }
  return true;
}

void mixer_backend::set_master_volume(float volume) {
  Mix_MasterVolume(mixer_volume(volume));
}

void mixer_backend::set_music_volume(float volume) { Mix_VolumeMusic(mixer_volume(volume)); }

bool mixer_backend::play_music(std::string_view clip, float volume) {
  // The old music goes first, so it stays stopped even if the new clip cannot be loaded.
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  // Keeps the destructor and the next call from freeing the same handle twice when this call
  // returns early.
  music_ = nullptr;
  if (clip.empty()) return true;
  const std::string file = (folder_ / (std::string(clip) + ".wav")).string();
  music_ = Mix_LoadMUS(file.c_str());
  if (!music_) {
    log_error("audio: cannot read the music \"" + std::string(clip) + "\" from " + file + ": " + Mix_GetError());
    return false;
  }
  Mix_VolumeMusic(mixer_volume(volume));
  if (Mix_PlayMusic(music_, -1) < 0) {
    log_error("audio: cannot play the music \"" + std::string(clip) + "\": " + Mix_GetError());
    return false;
  }
  // Music that starts while the application is in the background waits.
  if (paused_) Mix_PauseMusic();
  return true;
}

void mixer_backend::set_paused(bool paused) {
  // A repeated pause would find the music already paused by the first one, and the resume would
  // then leave it silent.
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    // Must be read before Mix_PauseMusic below, which would make it true whenever music is loaded.
    music_was_paused_ = Mix_PausedMusic() != 0;
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    if (!music_was_paused_) Mix_ResumeMusic();
  }
}

}  // namespace engine
