// The coin bed: the settled state a machine starts in, the hopper that
// keeps the bed full, the clink of coins over the ledge, and the real
// machines opening at rest.
#include <gtest/gtest.h>

#include <fstream>

#include "../game_world.h"
#include "engine/physics/rigid_body.h"
#include "game/stage/coin_chime.h"
#include "game/stage/coin_hopper.h"
#include "game/stage/settled_bed.h"

namespace {

using game_test::game_world;

// An unturned pose at the given place; the quaternion's first number is w, so 1, 0, 0, 0 is no
// rotation.
pelmo::resting_pose pose(float x, float y, float z) { return {{x, y, z}, glm::quat(1, 0, 0, 0)}; }

// The settle rig, with its settled state written to a generated folder of
// its own first.
struct settled_rig : ::testing::Test {
  std::filesystem::path generated;
  std::unique_ptr<game_world> g;

  // Tests call this themselves, as the state has to be on disk before the scene loads. Without a
  // state no file is written, and the rig meets an empty place.
  void open(const std::optional<pelmo::settled_machine>& state) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The process number and the test's name together keep tests running side by side out of each
    // other's folders.
    generated = std::filesystem::temp_directory_path() / ("pelmo-settled-" + std::to_string(::getpid()) + name);
    // Clears what an aborted run may have left under the same name, so that a test without a state
    // really finds none.
    std::filesystem::remove_all(generated);
    if (state) {
      std::filesystem::create_directories(generated / "beds");
      // The stream is a temporary and closes at the end of the statement, so the file is complete
      // before the scene is loaded below.
      std::ofstream(pelmo::settled_machine_file(generated, "settle_rig")) << pelmo::write_settled_machine(*state);
    }
    engine::asset_paths paths = engine::testing::fixture_paths();
    // The other assets come from the fixtures; the generated ones alone are looked for in the
    // test's folder.
    paths.generated = generated;
    g = std::make_unique<game_world>(name, "en", paths);
    g->w().load_scene("settle_rig");
  }
  void TearDown() override {
    // The world goes first, so that nothing in it still uses the folder when it is removed.
    g.reset();
    std::filesystem::remove_all(generated);
  }
  std::vector<engine::object*> coins() { return pelmo::machine_coins(*g->w().find_path("machine")); }
};

// Holds one coin more than the scene lays out, and a block moved from z 0.5 to 1.5, so a state
// that was applied can be told from the scene's own layout.
pelmo::settled_machine three_coins_and_a_prize() {
  pelmo::settled_machine m;
  m.coins = {pose(-2, 0.2, 2), pose(0, 0.2, 2), pose(2, 0.2, 2)};
  m.bodies = {{"block", pose(0, 0.25, 1.5)}};
  m.prizes = {{"drop_kasi", pose(-2, 0.2, 3)}};
  return m;
}

TEST(settled_state, reads_back_what_it_writes_and_refuses_what_is_no_state) {
  const pelmo::settled_machine m = three_coins_and_a_prize();
  std::string error;
  const auto back = pelmo::parse_settled_machine(pelmo::write_settled_machine(m), error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->coins.size(), 3u);
  // Compared exactly: writing to text and reading back must not lose any of the float's precision,
  // 0.2 included.
  EXPECT_EQ(back->coins[2].position, glm::vec3(2, 0.2f, 2));
  EXPECT_EQ(back->bodies.at(0).name, "block");
  EXPECT_EQ(back->prizes.at(0).name, "drop_kasi");
  // In turn: no text, a list where an object belongs, a coin with a position but no rotation, and
  // a body without a name.
  for (const char* bad : {"", "[]", R"({"coins": [[1, 2, 3]], "bodies": [], "prizes": []})",
                          R"({"coins": [], "bodies": [{"pose": [0, 0, 0, 1, 0, 0, 0]}], "prizes": []})"}) {
    EXPECT_FALSE(pelmo::parse_settled_machine(bad, error)) << bad;
  }
}

TEST_F(settled_rig, lays_the_machine_where_it_settled_asleep_and_makes_up_the_coins) {
  open(three_coins_and_a_prize());
  g->rt.frames(2);
  ASSERT_EQ(coins().size(), 3u);  // the scene lays out two; the hopper makes the third
  // The hopper's target follows the settled state's three coins. Left at the scene's two, it would
  // not keep up the bed the state describes.
  EXPECT_EQ(g->w().first<pelmo::coin_hopper>()->full, 3);
  engine::object* block = g->w().find_path("machine/block");
  EXPECT_NEAR(block->world_position().z, 1.5f, 1e-4f);
  // The bodies must start asleep, or they would be simulated from the first step and could drift
  // from where they had settled.
  EXPECT_TRUE(block->get<engine::physics::rigid_body>()->sleeping());
  for (engine::object* c : coins()) EXPECT_TRUE(c->get<engine::physics::rigid_body>()->sleeping()) << c->path();
  // The starting prize comes from the state, not from the scene's group.
  auto prizes = g->w().find_all_with_tag("kasi");
  ASSERT_EQ(prizes.size(), 1u);
  EXPECT_EQ(prizes[0]->name(), "drop_kasi");
  EXPECT_NEAR(prizes[0]->world_position().x, -2.0f, 1e-4f);
  EXPECT_TRUE(g->errors().empty());
}

TEST_F(settled_rig, a_state_that_does_not_fit_leaves_the_scene_as_it_is) {
  pelmo::settled_machine wrong = three_coins_and_a_prize();
  // The rig's body is called "block", so the state no longer matches the machine it is read for.
  wrong.bodies[0].name = "tower";
  open(wrong);
  g->rt.frames(1);
  const auto errors = g->errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"block\", settled as \"tower\""), std::string::npos) << errors[0];
  // One name that does not fit refuses the whole state: the coins and the prize, which would have
  // fitted, are left out as well.
  EXPECT_EQ(coins().size(), 2u);
  EXPECT_NEAR(g->w().find_path("machine/block")->world_position().z, 0.5f, 0.05f);
  EXPECT_TRUE(g->w().find_all_with_tag("kasi").empty());
}

TEST_F(settled_rig, without_a_state_the_machine_starts_as_laid_out) {
  open(std::nullopt);
  g->rt.frames(1);
  EXPECT_EQ(coins().size(), 2u);
  // A missing state is an ordinary start and reports nothing, unlike one that does not fit.
  EXPECT_TRUE(g->errors().empty());
  EXPECT_TRUE(g->w().find_all_with_tag("kasi").empty());
}

TEST_F(settled_rig, the_hopper_puts_back_lost_coins_one_at_a_time_and_never_more) {
  open(std::nullopt);
  g->rt.frames(1);
  // The list is a copy of pointers made before the loop, so destroying coins does not disturb the
  // iteration. The frame after it lets the removal take effect before the coins are counted.
  for (engine::object* c : coins()) g->w().destroy(*c);
  g->rt.frames(1);
  ASSERT_TRUE(coins().empty());
  // Long enough for the hopper to drop one coin and too short for a second.
  g->rt.seconds(0.26);
  EXPECT_EQ(coins().size(), 1u);
  const glm::vec3 p = coins()[0]->world_position();
  // The new coin must lie within the area the hopper drops into: x from -1 to 1 and z from 2 to
  // 2.5.
  EXPECT_TRUE(p.x >= -1 && p.x <= 1 && p.z >= 2 && p.z <= 2.5f) << p.x << "," << p.z;
  // Two more seconds would leave time for several coins at that pace, yet the count has to stop at
  // the two the scene laid out.
  g->rt.seconds(2.0);
  EXPECT_EQ(coins().size(), 2u);
}

TEST_F(settled_rig, coins_landing_clink_in_turn_and_a_shower_clinks_once) {
  open(std::nullopt);
  g->rt.frames(1);
  auto& audio = g->parts->audio();
  engine::world& w = g->w();
  w.instantiate("drop_coin", {0, -1.5f, 6}, glm::quat(1, 0, 0, 0));
  w.instantiate("drop_coin", {1, -1.5f, 6}, glm::quat(1, 0, 0, 0));  // the same step: one clink
  w.instantiate("drop_kasi", {2, -1.5f, 6}, glm::quat(1, 0, 0, 0));  // no coin: no clink
  g->rt.seconds(0.5);
  EXPECT_EQ(audio.times_played("coin_drop1"), 1);
  // Had the second coin of the pair or the prize clinked too, it would have taken the next sound
  // in turn, which is this one.
  EXPECT_EQ(audio.times_played("coin_drop2"), 0);
  // A coin landing later does clink, and with the second sound, so the turn moved on by one for
  // the earlier pair.
  w.instantiate("drop_coin", {-1, -1.5f, 6}, glm::quat(1, 0, 0, 0));
  g->rt.seconds(0.5);
  EXPECT_EQ(audio.times_played("coin_drop2"), 1);
}

// The nine machines as the game builds them open at rest: until the play
// is paid nothing moves, the bed is full and prizes lie on it.
TEST(stage_machines, open_at_rest_with_a_full_bed_and_prizes_on_it) {
  for (int stage = 1; stage <= 9; ++stage) {
    SCOPED_TRACE(stage);
    game_world g("machines" + std::to_string(stage), "en", engine::testing::game_paths());
    const std::string scene = "stage" + std::to_string(stage);
    g.w().load_scene(scene);
    // The positions are taken after this frame, so that setting up the bed does not count as
    // movement.
    g.rt.frames(1);
    engine::world& w = g.w();
    ASSERT_EQ(w.active_scene(), scene);
    // Plain pointers are kept over the three seconds that follow. This relies on no coin or prize
    // being removed while the play is unpaid.
    std::map<engine::object*, glm::vec3> before;
    for (engine::object* o : w.live_objects())
      if (o->get<engine::physics::rigid_body>() && (o->tag() == "coin" || o->tag() == "kasi"))
        before[o] = o->world_position();
    EXPECT_GE(w.find_all_with_tag("coin").size(), 200u);
    EXPECT_GE(w.find_all_with_tag("kasi").size(), 8u);
    g.rt.seconds(3.0);
    float farthest = 0;
    std::string who;
    for (auto& [o, p] : before) {
      const float d = glm::length(o->world_position() - p);
      if (d > farthest) {
        farthest = d;
        who = o->path();
      }
    }
    // The farthest mover is compared, and its path printed, so a failure names the object that
    // would not rest.
    EXPECT_LT(farthest, 0.01f) << who;

    // A state that does not fit is reported with this word, and the machine would then open as
    // laid out. Other messages do not fail the test.
    for (const std::string& e : g.errors()) EXPECT_EQ(e.find("settled"), std::string::npos) << e;
  }
}

}  // namespace
