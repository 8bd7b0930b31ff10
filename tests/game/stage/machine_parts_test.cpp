// The parts that keep a machine moving: feeders, conveyors and the pusher.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "../game_world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "game/data/game_settings.h"
#include "game/stage/pusher.h"
#include "game/stage/conveyor.h"
#include "game/stage/feeder.h"

namespace {

using game_test::game_world;

// Fixture scenes with the game's own prize templates.
engine::asset_paths feeder_paths() {
  engine::asset_paths p = engine::testing::fixture_paths();
  p.templates = engine::testing::game_paths().templates;
  return p;
}

struct feeders : ::testing::Test {
  std::unique_ptr<game_world> g;
  std::map<std::string, int> drops;  // prize name -> times dropped
  int steps = 0;

  void open(const char* scene, float interval, float speed = 1.0f) {
    pelmo::game_settings::game_speed = speed;
    pelmo::game_settings::prize_interval = interval;
    g = std::make_unique<game_world>(::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                     "en", feeder_paths());
    g->w().load_scene(scene);
  }
  void TearDown() override {
    g.reset();
    pelmo::game_settings::game_speed = 1.0f;
    pelmo::game_settings::prize_interval = 1.0f;
  }
  // Runs frames, noting every new drop of the feeder on `owner`.
  void run(const char* owner, double game_seconds) {
    const double until = g->w().time().game_time + game_seconds;
    engine::object* last = nullptr;
    while (g->w().time().game_time < until - 1e-9) {
      g->rt.frames(1);
      auto* f = g->w().find(owner)->get<pelmo::prize_feeder>();
      engine::object* a = f->a.get();
      if (a && a != last) ++drops[a->name()];
      last = a;
    }
  }
  int total() const {
    int n = 0;
    for (auto& [name, count] : drops) n += count;
    return n;
  }
};

TEST_F(feeders, the_regular_feeder_drops_at_its_interval_and_sets_the_game_speed) {
  open("feeder_stage8", 1.0f, 1.5f);
  g->rt.frames(1);
  EXPECT_EQ(g->w().time_scale(), 1.5f);
  // 1.5 x 1/60 s a frame: the first drop comes at the first step, then one
  // a game second.
  run("feeder", 3.0);
  EXPECT_EQ(total(), 3);
}

TEST_F(feeders, an_interval_shorter_than_a_step_drops_once_a_step) {
  // At game speed 1.2 every 1/60 s frame holds exactly one 0.02 s step.
  open("feeder_stage8", 0.0f, 1.2f);
  g->rt.frames(1);
  auto copies = [&] {
    int n = 0;
    for (engine::object* o : g->w().live_objects())
      if (o->tag() == "kasi") ++n;
    return n;
  };
  const int before = copies();
  const auto steps_before = g->w().time().fixed_steps;
  g->rt.frames(10);
  EXPECT_EQ(g->w().time().fixed_steps - steps_before, 10u);
  EXPECT_EQ(copies() - before, 10);
}

TEST_F(feeders, each_stage_list_is_picked_evenly) {
  struct list_case {
    const char* scene;
    const char* owner;
    std::vector<int> expected;
  };
  const list_case cases[] = {
      {"feeder_stage8", "feeder", {7, 8, 9, 34, 35, 36, 49, 50, 51}},
      {"feeder_stage8", "special", {52, 53, 54}},
      {"feeder_stage1", "special", {43, 44, 45, 46, 47, 48}},
      {"feeder_stage0", "special", {52, 53, 54}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.owner);
    drops.clear();
    open(c.scene, 0.0f);
    // A fixed seed: with the system's entropy a fair pick still fell under
    // the bound about once in two thousand runs and failed a CI run.
    g->w().random().seed(20261226);
    g->rt.frames(1);
    auto* f = g->w().find(c.owner)->get<pelmo::prize_feeder>();
    for (int i = 0; i < 300; ++i) {
      f->timeleft = 0;  // the special feeder too drops at once
      g->rt.frames(1);
      if (engine::object* a = f->a.get()) {
        ++drops[a->name()];
        f->a = {};
      }
    }
    std::set<int> seen;
    for (auto& [name, count] : drops) {
      seen.insert(std::stoi(name));
      EXPECT_GT(count, 300 / static_cast<int>(c.expected.size()) / 3) << name;
    }
    EXPECT_EQ(seen, std::set<int>(c.expected.begin(), c.expected.end()));
  }
}

TEST_F(feeders, a_stage_without_a_list_drops_nothing_and_a_drop_is_named_and_turned) {
  open("feeder_stage0", 0.0f);
  g->rt.frames(20);
  EXPECT_FALSE(g->w().find("feeder")->get<pelmo::prize_feeder>()->a);

  open("feeder_stage9", 0.0f);
  g->rt.frames(2);
  auto* f = g->w().find("feeder")->get<pelmo::prize_feeder>();
  engine::object* a = f->a.get();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), std::to_string(f->suji[static_cast<std::size_t>(f->now)]));
  EXPECT_EQ(a->tag(), "kasi");
  EXPECT_GE(f->kakudo1, -360);
  EXPECT_LE(f->kakudo1, 359);
}

// A conveyor and one box on it, made in code so that each case sets the
// conveyor's fields before it starts.
struct conveyor_case {
  const char* what;
  glm::vec3 direction;
  float target;
  bool on;
  float expected_speed;  // along the normalised direction, after two seconds
};

TEST(conveyor, drives_bodies_along_its_direction_up_to_the_target_speed) {
  const conveyor_case cases[] = {
      {"forward", {0, 0, 1}, 1.5f, true, 1.5f},
      {"a long direction is normalised", {0, 0, 2}, 1.5f, true, 1.5f},
      {"a negative target drives the same", {0, 0, 1}, -1.5f, true, 1.5f},
      {"no direction, no force", {0, 0, 0}, 1.5f, true, 0.0f},
      {"a tiny direction, no force", {0, 0, 0.000001f}, 1.5f, true, 0.0f},
      {"switched off", {1, 0, 0}, 1.5f, false, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game_world g("conveyor");
    ASSERT_TRUE(g.load("core_empty"));
    engine::world& w = g.w();
    engine::object& belt = w.create_object("belt");
    belt.add<engine::physics::box_collider>().size = {20, 0.2f, 20};
    auto& drive = belt.add<pelmo::aoi>();
    drive.DriveDirection = c.direction;
    drive.TargetDriveSpeed = c.target;
    drive.IsOn = c.on;
    drive._forcePower = 20;
    engine::object& box = w.create_object("box");
    box.local().position = {0, 0.36f, 0};
    auto& rb = box.add<engine::physics::rigid_body>();
    rb.friction = 0.1f;
    box.add<engine::physics::box_collider>().size = {0.5f, 0.5f, 0.5f};
    g.rt.seconds(2);
    const float len = glm::length(c.direction);
    const glm::vec3 dir = len > 0.00001f ? c.direction / len : glm::vec3(0.0f);
    // Driven while slower than the target, so it ends within one step's
    // push above it (friction slows it back in between).
    const float speed = glm::dot(rb.velocity(), dir);
    EXPECT_GE(speed, c.expected_speed - 0.1f);
    EXPECT_LE(speed, c.expected_speed + (c.expected_speed > 0 ? drive._forcePower * engine::world::fixed_step : 0.0f) + 0.05f);
    EXPECT_EQ(drive.CurrentSpeed(), c.on ? c.target : 0.0f);
    EXPECT_EQ(drive.DriveDirection, dir);
  }
}

TEST(conveyor, empty_and_destroyed_entries_are_dropped_at_the_next_step) {
  game_world g("conveyor_entries");
  ASSERT_TRUE(g.load("core_empty"));
  engine::world& w = g.w();
  engine::object& belt = w.create_object("belt");
  belt.add<engine::physics::box_collider>().size = {20, 0.2f, 20};
  auto& drive = belt.add<pelmo::aoi>();
  drive.IsOn = true;
  engine::object& box = w.create_object("box");
  box.local().position = {0, 0.36f, 0};
  box.add<engine::physics::rigid_body>();
  box.add<engine::physics::box_collider>().size = {0.5f, 0.5f, 0.5f};
  g.rt.seconds(0.5);
  ASSERT_EQ(drive._rigidbodies.size(), 1u);
  drive._rigidbodies.emplace_back();  // an object without a body
  w.destroy(box);
  g.rt.seconds(0.1);
  EXPECT_TRUE(drive._rigidbodies.empty());
}

TEST(pusher, follows_its_sine_stroke_in_game_time) {
  game_world g("pusher", "en");
  ASSERT_TRUE(g.load("core_empty"));
  engine::world& w = g.w();
  engine::object& plate = w.create_object("plate");
  plate.local().position = {0, 1, 2};
  auto& body = plate.add<engine::physics::rigid_body>();
  body.kinematic_on_start = true;
  plate.add<engine::physics::box_collider>();
  auto& pusher = plate.add<pelmo::PusherScript>();
  for (float scale : {1.0f, 2.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    w.set_time_scale(scale);
    g.rt.frames(37);
    const double t = w.time().game_time;
    EXPECT_EQ(pusher.initPosition, glm::vec3(0, 1, 2));
    EXPECT_NEAR(pusher.newPosition.z, 2.0 + 0.5 * std::sin(1.15 * t), 1e-5);
    g.rt.frames(1);  // the body gets there at the next step
    if (scale > 0) {
      EXPECT_NEAR(plate.world_position().z, pusher.newPosition.z, 0.03);
    }
  }
}

}  // namespace
