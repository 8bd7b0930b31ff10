/*
 * Exercises the audio device by the sound it mixes or the plays it records. The mixing tests write
 * WAV files of one constant level, point SDL's disk driver at a raw file, wait until that file has
 * grown far enough, and count the samples at each expected level. The others use the dummy driver
 * or no output at all and check the play record and the log. A device is lent to the world as a
 * service, which is how sources and music reach it, and is withdrawn before it is destroyed.
 */
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/background_music.h"
#include "engine/audio/register.h"
#include "engine/audio/sound_source.h"
#include "engine/core/log.h"
#include "engine/testing/test_runtime.h"

namespace {

using audio_test::jukebox;
using audio_test::scratch_folder;
using engine::audio_device;
using engine::sound_clip;

// The SDL audio driver chosen through the environment for one test.
class audio_driver_env {
 public:
  // SDL reads these variables while it opens audio, so this has to be constructed before the
  // device. An empty disk_file leaves SDL_DISKAUDIOFILE untouched.
  explicit audio_driver_env(const char* driver, const std::string& disk_file = {}) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    if (!disk_file.empty()) setenv("SDL_DISKAUDIOFILE", disk_file.c_str(), 1);
  }
  ~audio_driver_env() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
};

struct audio_fixture : ::testing::Test {
  // Built from the running test's name, because two tests write a clip called "long" with
  // different lengths.
  scratch_folder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  engine::testing::test_runtime rt;
  engine::world* w = nullptr;

  void SetUp() override {
    engine::set_log_echo(false);
    // Drops lines left by an earlier test, since the log is shared by the whole program and the
    // tests count matches.
    engine::take_log_lines();
    engine::register_audio_components(rt.registry);
    rt.registry.add<jukebox>();
    w = &rt.start();
  }
  // The object is always called "source", and the empty clip test looks for that name in the log.
  engine::sound_source& make_source(float volume = 1.0f) {
    auto& s = w->create_object("source").add<engine::sound_source>();
    s.volume = volume;
    return s;
  }
  // Counts matching lines but takes the whole log while doing so, so a second call sees only what
  // was logged after the first.
  int log_lines_containing(const std::string& text) {
    const auto lines = engine::take_log_lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
      return l.text.find(text) != std::string::npos;
    }));
  }
};

// Levels add up and the master volume scales the sum: 8000 + 4000 * 0.5 gives 10000 in the second
// case, and (8000 + 4000) * 0.5 gives 6000 in the third, falling to 8000 * 0.5 = 4000 when the
// short shot ends.
TEST_F(audio_fixture, overlapping_one_shots_all_reach_the_mix) {
  struct mix_case {
    float second_scale;
    float master;
    int both;       // level while both shots play
    int first_only; // level once the short one has ended
  };
  // First shot 8000 for 0.4 s, second 4000 for 0.2 s, started together.
  const mix_case cases[] = {{1.0f, 1.0f, 12000, 8000}, {0.5f, 1.0f, 10000, 8000},
                            {1.0f, 0.5f, 6000, 4000}};
  folder.write_level_wav("long", 8000, 0.4);
  folder.write_level_wav("short", 4000, 0.2);
  engine::sound_source& source = make_source();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.both);
    const auto raw = folder.path() / "mix.raw";
    std::vector<std::int16_t> samples;
    {
      // Declared ahead of the device, so it is set before audio opens and unset only after the
      // device is gone.
      audio_driver_env env("disk", raw.string());
      audio_device device(folder.sounds(), audio_device::output::sound_card);
      ASSERT_EQ(device.back_end(), "mixer:disk");
      int freq = 0, channels = 0;
      Uint16 format = 0;
      // A result of one means audio is open exactly once. The format matters because the file is
      // read back as signed 16-bit samples.
      ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
      ASSERT_EQ(format, AUDIO_S16SYS);
      w->set_service(&device);
      device.set_master_volume(c.master);
      source.play_one_shot(sound_clip("long"));
      source.play_one_shot(sound_clip("short"), c.second_scale);
      // The disk driver mixes in real time: wait for 0.6 s of output.
      audio_test::wait_for_size(raw, 44100 * 4 * 6 / 10, std::chrono::seconds(10));
      // The world was given a bare pointer, so it has to let go before the device is destroyed at
      // the end of this block. The type is spelled out because nullptr cannot supply it.
      w->set_service<audio_device>(nullptr);
    }
    // Read only after the device is gone, so the file is no longer growing.
    samples = audio_test::read_samples(raw);
    ASSERT_FALSE(samples.empty());
    const auto near = [&](int level) {
      return std::count_if(samples.begin(), samples.end(),
                           [&](std::int16_t s) { return std::abs(s - level) <= 1; });
    };
    // A peak equal to the sum shows that both shots sounded together with nothing added beyond
    // them.
    const std::int16_t peak = *std::max_element(samples.begin(), samples.end());
    EXPECT_NEAR(peak, c.both, 1);
    // At least 0.1 s of stereo samples at each level.
    EXPECT_GT(near(c.both), 8820);
    EXPECT_GT(near(c.first_only), 8820);
  }
}

TEST_F(audio_fixture, a_pause_holds_what_sounds_and_a_resume_lets_it_finish) {
  // One shot of 0.3 s at 8000, held for 0.4 s of output; a shot
  // asked for while paused is recorded but never sounds.
  folder.write_level_wav("long", 8000, 0.3);
  // At 4000 this shot would read 4000 alone or 12000 over the long one, so either level gives it
  // away.
  folder.write_level_wav("meanwhile", 4000, 0.2);
  const auto raw = folder.path() / "pause.raw";
  constexpr std::uintmax_t bytes_per_second = 44100 * 4;
  {
    audio_driver_env env("disk", raw.string());
    audio_device device(folder.sounds(), audio_device::output::sound_card);
    ASSERT_EQ(device.back_end(), "mixer:disk");
    w->set_service(&device);
    engine::sound_source& source = make_source();
    source.play_one_shot(sound_clip("long"));
    // Held a third of the way through.
    audio_test::wait_for_size(raw, bytes_per_second / 10, std::chrono::seconds(10));
    // About 0.1 s has been written, leaving some 0.2 s of the shot to come after the pause.
    device.set_paused(true);
    EXPECT_TRUE(device.paused());
    source.play_one_shot(sound_clip("meanwhile"));
    EXPECT_EQ(device.times_played("meanwhile"), 1);
    // The waits are sizes of the whole file, not extra time: paused from 0.1 s to 0.5 s, then
    // running up to 1.2 s, which leaves ample room for the rest of the shot.
    audio_test::wait_for_size(raw, bytes_per_second * 5 / 10, std::chrono::seconds(10));
    device.set_paused(false);
    audio_test::wait_for_size(raw, bytes_per_second * 12 / 10, std::chrono::seconds(10));
    w->set_service<audio_device>(nullptr);
  }
  const auto samples = audio_test::read_samples(raw);
  std::vector<std::size_t> at_level;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const bool meanwhile = std::abs(samples[i] - 4000) <= 1 || std::abs(samples[i] - 12000) <= 1;
    ASSERT_FALSE(meanwhile) << "the shot asked for while paused sounded at sample " << i;
    if (std::abs(samples[i] - 8000) <= 1) at_level.push_back(i);
  }
  ASSERT_FALSE(at_level.empty());
  const double stereo_rate = 44100.0 * 2;
  // All of the shot sounds, spread over more than its length and the pause.
  EXPECT_NEAR(double(at_level.size()) / stereo_rate, 0.3, 0.02);
  // About 0.3 s of sound plus 0.4 s of pause would span 0.7 s; asking for 0.6 s leaves slack for
  // when the pause takes hold.
  EXPECT_GT(double(at_level.back() - at_level.front()) / stereo_rate, 0.3 + 0.3);
}

TEST_F(audio_fixture, the_music_loops_under_the_effects_and_a_pause_holds_it) {
  // A 0.2 s loop at 8000, played at half volume (4000), with a shot at 6000
  // over it; then held by a pause and let go again.
  folder.write_level_wav("tune", 8000, 0.2);
  folder.write_level_wav("shot", 6000, 0.1);
  const auto raw = folder.path() / "music.raw";
  constexpr std::uintmax_t bytes_per_second = 44100 * 4;
  {
    audio_driver_env env("disk", raw.string());
    audio_device device(folder.sounds(), audio_device::output::sound_card);
    ASSERT_EQ(device.back_end(), "mixer:disk");
    w->set_service(&device);
    auto& music = w->create_object("music").add<engine::background_music>();
    music.clip = sound_clip("tune");
    music.volume = 0.5f;
    // One frame lets the component start and hand its clip and volume to the device.
    rt.frames(1);
    EXPECT_EQ(device.music(), "tune");
    EXPECT_EQ(device.music_volume(), 0.5f);
    audio_test::wait_for_size(raw, bytes_per_second * 5 / 10, std::chrono::seconds(10));
    // The music sounds at 8000 * 0.5 = 4000, so the shot over it reads 4000 + 6000 = 10000.
    make_source().play_one_shot(sound_clip("shot"));
    audio_test::wait_for_size(raw, bytes_per_second * 8 / 10, std::chrono::seconds(10));
    device.set_paused(true);
    // Later waits count from the size at the pause, because the file may already be past 0.8 s by
    // now.
    const auto held_at = std::filesystem::file_size(raw);
    audio_test::wait_for_size(raw, held_at + bytes_per_second * 3 / 10, std::chrono::seconds(10));
    device.set_paused(false);
    audio_test::wait_for_size(raw, held_at + bytes_per_second * 6 / 10, std::chrono::seconds(10));
    w->set_service<audio_device>(nullptr);
  }
  const auto samples = audio_test::read_samples(raw);
  const double stereo_rate = 44100.0 * 2;
  const auto seconds_at = [&](int level) {
    return double(std::count_if(samples.begin(), samples.end(),
                                [&](std::int16_t v) { return std::abs(v - level) <= 1; })) / stereo_rate;
  };
  // Far longer than its 0.2 s at the music's level: it loops; the shot
  // sounds over it; the pause is silence, and the music goes on after it.
  EXPECT_GT(seconds_at(4000), 0.2 * 4);
  EXPECT_NEAR(seconds_at(10000), 0.1, 0.02);
  EXPECT_GT(seconds_at(0), 0.25);
  // Finds the last sample at the music's level; it has to lie within 0.2 s of the end, which shows
  // that the music came back after the pause.
  std::size_t last_music = 0;
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (std::abs(samples[i] - 4000) <= 1) last_music = i;
  EXPECT_GT(double(last_music) / stereo_rate, double(samples.size()) / stereo_rate - 0.2);
}

// A driver name SDL does not know makes the first attempt to open audio fail. The fallback still
// mixes, finds the file and records the play.
TEST_F(audio_fixture, without_a_sound_card_the_dummy_driver_takes_over) {
  folder.write_level_wav("button", 1000, 0.05);
  audio_driver_env env("no_such_driver");
  audio_device device(folder.sounds(), audio_device::output::sound_card);
  EXPECT_EQ(device.back_end(), "mixer:dummy");
  EXPECT_TRUE(device.mixing());
  w->set_service(&device);
  make_source().play_one_shot(sound_clip("button"));
  EXPECT_EQ(device.times_played("button"), 1);
  EXPECT_EQ(log_lines_containing("cannot load"), 0);
  w->set_service<audio_device>(nullptr);
}

TEST_F(audio_fixture, a_missing_sound_is_reported_once_and_does_not_stop_others) {
  folder.write_level_wav("coin", 1000, 0.05);
  audio_driver_env env("dummy");
  audio_device device(folder.sounds(), audio_device::output::sound_card);
  w->set_service(&device);
  engine::sound_source& source = make_source();
  // Three tries at a file that does not exist: each counts as a play, but the failure is logged
  // once, so a missing sound does not flood the log.
  for (int i = 0; i < 3; ++i) source.play_one_shot(sound_clip("nothing_here"));
  source.play_one_shot(sound_clip("coin"));
  EXPECT_EQ(log_lines_containing("cannot load sound \"nothing_here\""), 1);
  EXPECT_EQ(device.times_played("nothing_here"), 3);
  EXPECT_EQ(device.last_played(), "coin");
  w->set_service<audio_device>(nullptr);
}

TEST_F(audio_fixture, headless_plays_nothing_but_records_every_clip) {
  audio_device device(folder.sounds(), audio_device::output::none);
  EXPECT_EQ(device.back_end(), "null");
  EXPECT_FALSE(device.mixing());
  w->set_service(&device);
  engine::sound_source& source = make_source();
  // No file exists for any of these: the null back end never reads one.
  for (const char* name : {"catch", "button", "catch", "coin", "catch"})
    source.play_one_shot(sound_clip(name));
  EXPECT_EQ(device.times_played("catch"), 3);
  EXPECT_EQ(device.times_played("button"), 1);
  EXPECT_EQ(device.times_played("unlock"), 0);
  EXPECT_EQ(device.total_played(), 5);
  EXPECT_EQ(device.last_played(), "catch");
  EXPECT_EQ(log_lines_containing("cannot load"), 0);
  device.clear_record();
  EXPECT_EQ(device.total_played(), 0);
  EXPECT_EQ(device.last_played(), "");
  w->set_service<audio_device>(nullptr);
}

// No service is set, so the source finds no device. There is nothing to compare: the test passes
// if both plays and two frames run without a crash or an exception.
TEST_F(audio_fixture, with_no_device_at_all_playing_does_nothing) {
  engine::sound_source& source = make_source();
  source.play_one_shot(sound_clip("catch"));
  source.play_one_shot(sound_clip("catch"), 0.5f);
  rt.frames(2);
}

TEST_F(audio_fixture, an_empty_clip_is_logged_and_not_recorded) {
  audio_device device(folder.sounds(), audio_device::output::none);
  w->set_service(&device);
  make_source().play_one_shot(sound_clip());
  EXPECT_EQ(device.total_played(), 0);
  EXPECT_EQ(log_lines_containing("sound_source on \"source\": no sound to play"), 1);
  w->set_service<audio_device>(nullptr);
}

TEST_F(audio_fixture, a_scene_names_clips_and_sources) {
  audio_device device(folder.sounds(), audio_device::output::none);
  w->set_service(&device);
  ASSERT_TRUE(w->load_scene_now("audio_jukebox"));
  auto* box = w->find("box")->get<jukebox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->tore.name(), "loud");
  ASSERT_TRUE(box->tama);
  EXPECT_FLOAT_EQ(box->tama->volume, 0.5f);
  // Runs the operation by component and operation name; the recorded play of "loud" shows that the
  // clip loaded from the scene was the one used.
  EXPECT_TRUE(w->call_operation(w->find("box"), "jukebox", "wa"));
  EXPECT_EQ(device.times_played("loud"), 1);
  w->set_service<audio_device>(nullptr);
}

// The whole load is refused, and the one log line names the scene file, the object and the field,
// enough to find the bad value.
TEST_F(audio_fixture, a_scene_cannot_point_a_clip_outside_the_sounds_folder) {
  EXPECT_FALSE(w->load_scene_now("audio_bad_clip"));
  EXPECT_EQ(log_lines_containing("audio_bad_clip.json: object \"box\": jukebox.tore"), 1);
}

TEST(sound_clip_names, only_plain_file_stems_are_sounds) {
  struct name_case {
    const char* name;
    bool ok;
  };
  // Letters, digits, dashes, underscores and inner dots pass. Slashes, backslashes, spaces, a
  // leading dot and non-ASCII text do not.
  const name_case cases[] = {{"catch", true},     {"slide2", true},   {"coin-big_2.v1", true},
                             {"../catch", false}, {"a/b", false},     {".hidden", false},
                             {"/etc/passwd", false}, {"a b", false},  {"a\\b", false},
                             {"キャッチ", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::is_sound_clip_name(c.name), c.ok);
    // A fresh clip for each name, so being empty after the throw shows that the rejected text was
    // not stored.
    sound_clip clip;
    if (c.ok) {
      clip.from_field_text(c.name);
      EXPECT_EQ(clip.to_field_text(), c.name);
    } else {
      EXPECT_THROW(clip.from_field_text(c.name), engine::field_error);
      EXPECT_TRUE(clip.empty());
    }
  }
}

}  // namespace
