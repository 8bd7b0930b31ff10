// The music: the menu and the stages each loop their own, under the effects,
// and it stops with the game when the application goes to the background.
#include <gtest/gtest.h>

#include "../game_world.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/sound_source.h"

namespace {

TEST(music, each_scene_loops_its_own_under_the_effects_and_pauses_with_the_game) {
  game_test::game_world g("music", "en", engine::testing::game_paths());
  engine::audio_device& audio = g.parts->audio();
  for (const auto& [scene, tune] : {std::pair{"saisyo", "music_menu"}, {"stage3", "music_stage"},
                                    {"saisyo", "music_menu"}}) {
    SCOPED_TRACE(scene);
    g.w().load_scene(scene);
    g.rt.frames(2);
    EXPECT_EQ(audio.music(), tune);
    for (engine::object* o : g.w().live_objects())
      if (auto* source = o->get<engine::sound_source>()) {
        EXPECT_LT(audio.music_volume(), source->volume) << o->path();
      }
  }
  g.w().notify_pause(true);
  g.rt.frames(1);
  EXPECT_TRUE(audio.paused());
  g.w().notify_pause(false);
  g.rt.frames(1);
  EXPECT_FALSE(audio.paused());
  EXPECT_EQ(audio.music(), "music_menu");
}

}  // namespace
