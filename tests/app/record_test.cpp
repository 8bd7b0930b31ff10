// A headless run records what a player would see, a frame every game
// second, through the real binary: the meshes, the line and the label of a
// fixture scene, with the label's texture written once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "child_process.h"
#include "engine/render/frame_recording.h"

namespace {

// GoogleTest builds a new fixture object for each test, so each starts on a fresh data folder.
struct record_fixture : ::testing::Test {
  std::string data = app_test::fresh_data_dir("record");
  // Beside the data folder, not in it, so it has to be removed separately. It is declared after
  // data because its initializer reads data.
  std::filesystem::path folder = data + "-frames";
  void SetUp() override {
    ::setenv("PELMO_ASSETS_DIR", (std::string(PELMO_SOURCE_DIR) + "/tests/fixtures").c_str(), 1);
    // Frames left by a run that was cut short must not be read as this run's.
    std::filesystem::remove_all(folder);
  }
  // The variable belongs to the whole test process, so a later test would inherit the fixture
  // assets if it stayed set.
  void TearDown() override {
    ::unsetenv("PELMO_ASSETS_DIR");
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(folder);
  }
  app_test::run_result play(const std::string& script) {
    return app_test::run_game({"--headless", "--data-dir", data, "--scene", "record_play", "--script", "-"}, script);
  }
};

TEST_F(record_fixture, a_headless_play_records_a_frame_every_game_second) {
  // 150 frames of 1/60 s: 2.5 game seconds, so frames at 0, 1 and 2 s.
  const auto r = play("record " + folder.string() + "\nframes 150\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  engine::render::frame_recording_reader in;
  std::string error;
  ASSERT_TRUE(in.open(folder, error)) << error;
  // The loop ends when next() gives nothing; the error check after it tells a clean end from a
  // failed read.
  std::vector<engine::render::recorded_frame> frames;
  while (auto f = in.next()) frames.push_back(std::move(*f));
  EXPECT_EQ(in.error(), "");
  ASSERT_EQ(frames.size(), 3u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto& f = frames[i];
    SCOPED_TRACE(i);
    // Times are taken from the first frame, with one 1/60 s step of leeway: the third may lie
    // about 1.983 to 2.017 s after it. The 1e-9 absorbs rounding.
    EXPECT_NEAR(f.game_time - frames[0].game_time, double(i), 1.0 / 60.0 + 1e-9);
    EXPECT_EQ(f.area, engine::render::frame_area(glm::ivec2(540, 960)));
    ASSERT_TRUE(f.has_scene);
    ASSERT_EQ(f.scene.meshes.size(), 2u);
    EXPECT_EQ(f.scene.meshes[1].mesh, engine::render::mesh_kind::cylinder);
    EXPECT_EQ(f.scene.meshes[1].material.emissive, 0.5f);
    EXPECT_EQ(f.scene.lines.size(), 1u);
    EXPECT_FLOAT_EQ(f.scene.camera.vertical_fov_degrees, 40.0f);
    ASSERT_EQ(f.quads.size(), 1u);
    EXPECT_EQ(f.quads[0].texture.value, 1u);  // the label's text
    // Only the first frame brings the texture; the later ones refer to it by its number, 1.
    EXPECT_EQ(f.new_textures.size(), i == 0 ? 1u : 0u);
  }
  auto label = in.texture(1);
  ASSERT_TRUE(label);
  EXPECT_GT(label->width, 50);
}

TEST_F(record_fixture, record_needs_a_folder_it_can_write_and_runs_once) {
  struct refusal {
    const char* name;
    std::string script;
    const char* why;
  };
  // Each script must end the game with exit code 1 and its reason on stderr. In "twice" the first
  // record is valid and the second is refused. /dev/null is not a folder, so no user, root
  // included, can create anything below it.
  const refusal cases[] = {
      {"no folder", "record\n", "usage: record FOLDER"},
      {"twice", "record " + folder.string() + "\nrecord " + folder.string() + "\n", "records already"},
      {"a file in the way", "record /dev/null/frames\n", "cannot write"},
  };
  for (const auto& c : cases) {
    const auto r = play(c.script);
    EXPECT_EQ(r.exit_code, 1) << c.name;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << c.name << ": " << r.err;
  }
}

}  // namespace
