// Physics as scenes use it: bodies built from collider components, poses
// written back to objects, contacts delivered to behaviours.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register.h"
#include "engine/physics/rigid_body.h"
#include "engine/testing/test_runtime.h"

namespace {

// Shared by all contact_log components, which the scene creates itself, so a test needs no pointer
// to them. It outlives each test, and SetUp therefore clears it.
std::vector<std::string>& contact_journal() {
  static std::vector<std::string> j;
  return j;
}

// Writes every contact it is told of: "self begin|end other tag has_body".
class contact_log : public engine::behaviour {
  PELMO_COMPONENT(contact_log)
 public:
  void contact_begin(const engine::contact& c) override { note("begin", c); }
  void contact_end(const engine::contact& c) override { note("end", c); }

 private:
  void note(const char* what, const engine::contact& c) {
    // The ball landing on the floor gives "ball begin floor ground fixed". The last word says only
    // that the contact carries no body for the other side; the trigger gate reads "fixed" too.
    contact_journal().push_back(owner().name() + " " + what + " " + c.other_name + " " + c.other_tag +
                                (c.other_body ? " body" : " fixed"));
  }
};

// Pushes two bodies along x every fixed step.
class accel : public engine::behaviour {
  PELMO_COMPONENT(accel)
 public:
  // Both must be set before the first fixed step, as fixed_update uses them unchecked.
  engine::physics::rigid_body* a = nullptr;
  engine::physics::rigid_body* b = nullptr;
  void fixed_update() override {
    // An acceleration lasts for one step, so it has to be given again in each.
    a->add_acceleration({5, 0, 0});
    b->add_acceleration({5, 0, 0});
  }
};

// Moves a kinematic plate one unit along x over a second of fixed steps,
// easing in and out, then holds it.
class plate_mover : public engine::behaviour {
  PELMO_COMPONENT(plate_mover)
 public:
  engine::physics::rigid_body* plate = nullptr;
  int steps = 0;
  void fixed_update() override {
    // Time comes from the step count and stops at 1, so rounding does not pile up and later steps
    // keep asking for the same end position.
    const float t = std::min(1.0f, ++steps * engine::world::fixed_step);
    // x runs from 3 at t = 0 over 3.5 at half time to 4 at t = 1. These are world coordinates, so
    // the plate has to stand at 3, 1, 0 beforehand or the first step would jerk it there.
    plate->move_position({3.0f + 0.5f * (1.0f - std::cos(3.14159265f * t)), 1.0f, 0.0f});
  }
};

struct scene_physics : ::testing::Test {
  engine::testing::test_runtime rt;
  std::unique_ptr<engine::physics::physics_system> physics;
  engine::world* w = nullptr;
  void SetUp() override {
    engine::set_log_echo(false);
    contact_journal().clear();
    // Component types are registered before the scene that uses them is loaded, and the physics
    // system is built before the scene's objects exist.
    engine::physics::register_physics_components(rt.registry);
    rt.registry.add<contact_log>();
    w = &rt.start();
    physics = std::make_unique<engine::physics::physics_system>(*w);
    ASSERT_TRUE(w->load_scene_now("physics_contacts"));
  }
  // Takes things down in the reverse order: objects while the physics system still lives, then the
  // system, then the runtime whose world it refers to.
  void TearDown() override {
    w->destroy_all_objects();
    physics.reset();
    rt.stop();
  }
  std::vector<std::string> lines_of(const std::string& prefix) {
    std::vector<std::string> out;
    // Keeps the lines that start with the prefix, in order of delivery. The line starts with the
    // listener's own name, so this gives what one object heard.
    for (auto& l : contact_journal())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(scene_physics, both_sides_hear_each_begin_once_then_its_end) {
  rt.seconds(3);
  // The ball falls through the trigger (begin, then end) onto the floor.
  EXPECT_EQ(lines_of("gate"), (std::vector<std::string>{"gate begin ball kasi body", "gate end ball kasi body"}));
  const auto ball = lines_of("ball");
  ASSERT_EQ(ball.size(), 3u);
  EXPECT_EQ(ball[0], "ball begin gate sensor fixed");
  EXPECT_EQ(ball[1], "ball end gate sensor fixed");
  EXPECT_EQ(ball[2], "ball begin floor ground fixed");
  auto floor = lines_of("floor");
  // Other bodies of the scene may touch the floor as well; only the ball's lines matter here.
  std::erase_if(floor, [](const std::string& l) { return l.find("ball") == std::string::npos; });
  EXPECT_EQ(floor, (std::vector<std::string>{"floor begin ball kasi body"}));
  // The trigger blocked nothing: the ball rests on the floor.
  EXPECT_NEAR(w->find("ball")->world_position().y, 0.25f, 0.02f);
}

TEST_F(scene_physics, a_body_freed_while_touching_ends_its_contacts_first) {
  rt.seconds(3);
  contact_journal().clear();
  w->destroy(*w->find("ball"));
  rt.frames(1);
  // The end still gives the ball's name, tag and body, so it must be delivered before these are
  // gone.
  EXPECT_EQ(lines_of("floor"), (std::vector<std::string>{"floor end ball kasi body"}));
  rt.seconds(1);
  EXPECT_EQ(lines_of("floor").size(), 1u);  // and never again
}

TEST_F(scene_physics, a_kinematic_plate_moved_by_physics_carries_its_rider) {
  rt.seconds(1);  // the rider settles on the plate
  auto& m = w->create_object("mover").add<plate_mover>();
  m.plate = w->find("plate")->get<engine::physics::rigid_body>();
  const glm::vec3 start = w->find("rider")->world_position();
  // One second of motion and half a second of standing still, in which the rider must neither
  // slide on nor lag behind.
  rt.seconds(1.5);
  const glm::vec3 end = w->find("rider")->world_position();
  EXPECT_NEAR(w->find("plate")->world_position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(end.x - start.x, 1.0f, 0.02f);
  EXPECT_NEAR(end.y, start.y, 0.02f);
}

TEST_F(scene_physics, an_acceleration_does_not_depend_on_mass) {
  auto* light = w->find("light_body")->get<engine::physics::rigid_body>();
  auto* heavy = w->find("heavy_body")->get<engine::physics::rigid_body>();
  auto& pusher = w->create_object("pusher").add<accel>();
  pusher.a = light;
  pusher.b = heavy;
  rt.seconds(0.5);  // both in free fall, pushed along x
  // Half a second at 5 gives about 2.5. Without this check two bodies that were never pushed would
  // pass the comparison below.
  EXPECT_GT(light->velocity().x, 1.0f);
  EXPECT_NEAR(light->velocity().x, heavy->velocity().x, 1e-3f);
}

TEST_F(scene_physics, bodies_below_the_kill_height_are_destroyed) {
  // A handle turns false once its object is destroyed, where a plain pointer would dangle.
  engine::object_ref faller = w->find("faller")->handle();
  rt.seconds(2);
  EXPECT_FALSE(faller);
  EXPECT_TRUE(w->find("ball"));
}

TEST_F(scene_physics, child_colliders_make_one_compound_body) {
  rt.seconds(2);
  engine::object* d = w->find("dumbbell");
  ASSERT_NE(d, nullptr);
  EXPECT_NEAR(d->world_position().y, 0.3f, 0.03f);  // both spheres rest on the floor
  EXPECT_NEAR(w->find_path("dumbbell/right")->world_position().x - w->find_path("dumbbell/left")->world_position().x, 1.0f, 1e-3f);
  // A child's collider leads to the body of the parent, as the child has none of its own.
  EXPECT_EQ(physics->body_of(*w->find_path("dumbbell/left")), d->get<engine::physics::rigid_body>()->id());
}

TEST_F(scene_physics, the_same_motion_takes_half_the_frames_at_double_speed) {
  // Builds a fresh runtime for each run, so all start from the same state and the fixture's own
  // world is left alone. The objects are destroyed before the return, while the physics system
  // still exists.
  auto height_after = [&](float scale, int frames) {
    engine::testing::test_runtime fresh;
    engine::physics::register_physics_components(fresh.registry);
    fresh.registry.add<contact_log>();
    engine::world& fw = fresh.start();
    engine::physics::physics_system ps(fw);
    EXPECT_TRUE(fw.load_scene_now("physics_contacts"));
    fw.set_time_scale(scale);
    fresh.frames(frames);
    const float y = fw.find("light_body")->world_position().y;
    fw.destroy_all_objects();
    return y;
  };
  // 30 frames at normal speed and 15 at double cover the same simulated time. At scale 0 no time
  // passes, so the height is exactly the one loaded.
  EXPECT_NEAR(height_after(1.0f, 30), height_after(2.0f, 15), 1e-4f);
  EXPECT_EQ(height_after(0.0f, 30), 3.0f);
}

}  // namespace
