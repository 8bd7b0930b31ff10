// Creating bodies: each shape has the size it says, bad descriptions are
// refused, stale handles name nothing, rays find the first solid body.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "scene.h"

namespace {

using namespace physics_test;

// Each shape gets a world of its own and falls from y = 1.5 for 150 steps. That is about half a
// second of fall, and the rest is time to settle.
TEST(PhysicsBodies, EachShapeRestsOnTheFloorAtItsOwnHeight) {
  // The base lies in the plane of the origin and the tip is at 0.4, so a pyramid standing on its
  // base has its origin at height 0.
  std::vector<glm::vec3> pyramid = {{-0.3f, 0.0f, -0.3f}, {0.3f, 0.0f, -0.3f}, {0.3f, 0.0f, 0.3f},
                                    {-0.3f, 0.0f, 0.3f},  {0.0f, 0.4f, 0.0f}};
  compound_shape dumbbell;
  dumbbell.children.push_back({sphere_shape{0.2f}, {-0.5f, 0.0f, 0.0f}});
  dumbbell.children.push_back({sphere_shape{0.2f}, {0.5f, 0.0f, 0.0f}});
  // The rod reaches only 0.05 below the centre line and the spheres 0.2, so the spheres alone
  // carry the dumbbell.
  dumbbell.children.push_back({box_shape{{0.5f, 0.05f, 0.05f}}, {0.0f, 0.0f, 0.0f}});
  compound_shape raised;  // a child placed above the body's origin
  raised.children.push_back({box_shape{glm::vec3(0.2f)}, {0.0f, 0.5f, 0.0f}});
  struct shape_case {
    const char* name;
    shape s;
    float rest_y;  // where the body's origin comes to rest
  };
  // The heights also pin down what the numbers of a shape mean. The capsule's 1.0 is its whole
  // height, caps included, as it rests at 0.5; the cylinder's 0.03 is half its height. The raised
  // box has its underside at 0.5 - 0.2 = 0.3 above the origin, so the origin ends 0.3 below the
  // floor's top.
  std::vector<shape_case> cases = {
      {"box", box_shape{{0.4f, 0.3f, 0.2f}}, 0.3f},
      {"sphere", sphere_shape{0.35f}, 0.35f},
      {"capsule standing", capsule_shape{0.2f, 1.0f}, 0.5f},
      {"cylinder standing", cylinder_shape{0.35f, 0.03f}, 0.03f},
      {"convex hull", convex_hull_shape{pyramid}, 0.0f},
      {"compound", dumbbell, 0.2f},
      {"compound child offset", raised, -0.3f},
  };
  for (const auto& c : cases) {
    physics_world w;
    w.create_body(floor_desc());
    body_desc d;
    d.shape = c.s;
    d.position = {0.0f, 1.5f, 0.0f};
    d.friction = 0.8f;
    d.angular_damping = 0.3f;
    body_id id = w.create_body(d);
    // Stops here on a refused body, because the pose is dereferenced below.
    ASSERT_TRUE(w.contains(id)) << c.name;
    run(w, 3.0f);
    // Bullet rounds hulls by a small margin outside their points.
    EXPECT_NEAR(w.pose(id)->position.y, c.rest_y, 0.02f) << c.name;
  }
}

TEST(PhysicsBodies, BadDescriptionsAreRefusedAndLogged) {
  // Starts from a default description and spoils it, so a refusal can be put down to the change.
  // This holds only while a default body_desc is itself accepted.
  auto with = [](auto change) {
    body_desc d;
    change(d);
    return d;
  };
  struct bad_case {
    const char* name;
    body_desc d;
  };
  // Every ordered comparison with nan is false, so a check of the form "size <= 0" alone would let
  // it through.
  float nan = std::nanf("");
  std::vector<bad_case> cases = {
      {"dynamic without mass", with([](body_desc& d) { d.mass = 0.0f; })},
      {"kinematic with negative mass",
       with([](body_desc& d) { d.type = body_type::kinematic; d.mass = -1.0f; })},
      {"flat box", with([](body_desc& d) { d.shape = box_shape{{1.0f, 0.0f, 1.0f}}; })},
      {"sphere of no size", with([](body_desc& d) { d.shape = sphere_shape{-1.0f}; })},
      {"capsule of nan", with([&](body_desc& d) { d.shape = capsule_shape{nan, 1.0f}; })},
      {"cylinder without height", with([](body_desc& d) { d.shape = cylinder_shape{0.3f, 0.0f}; })},
      {"hull of three points",
       with([](body_desc& d) { d.shape = convex_hull_shape{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}; })},
      {"flat hull",
       with([](body_desc& d) {
         // Four points are enough in number, but all have y = 0 and enclose no volume.
         d.shape = convex_hull_shape{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}};
       })},
      {"empty compound", with([](body_desc& d) { d.shape = compound_shape{}; })},
      {"compound with a bad child",
       with([](body_desc& d) {
         // The first child is good and the second is not: one bad child must refuse the whole
         // compound, not just be left out.
         compound_shape c;
         c.children.push_back({sphere_shape{0.5f}});
         c.children.push_back({sphere_shape{0.0f}});
         d.shape = c;
       })},
      {"position of nan", with([&](body_desc& d) { d.position.y = nan; })},
      {"zero rotation", with([](body_desc& d) { d.rotation = glm::quat(0, 0, 0, 0); })},
      {"negative friction", with([](body_desc& d) { d.friction = -0.1f; })},
  };
  engine::set_log_echo(false);
  for (const auto& c : cases) {
    physics_world w;
    // Drops whatever was logged before, the world's own construction included, so that the count
    // below belongs to create_body alone.
    engine::take_log_lines();
    body_id id = w.create_body(c.d);
    EXPECT_FALSE(id) << c.name;
    EXPECT_EQ(w.body_count(), 0u) << c.name;
    auto lines = engine::take_log_lines();
    // One refusal gives one line, also for a compound whose child is at fault. The assertion
    // guards lines[0] as well.
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].level, engine::log_level::error) << c.name;
    EXPECT_NE(lines[0].text.find("cannot create body"), std::string::npos) << c.name;
  }
  engine::set_log_echo(true);
}

TEST(PhysicsBodies, FullWorldRefusesMoreBodies) {
  world_settings s;
  s.max_bodies = 2;
  physics_world w(s);
  engine::set_log_echo(false);
  // This handle is kept because its removal must free a place at once, with no step in between:
  // two bodies fill the world, the third is refused, and the same description is accepted after
  // the removal.
  body_id first = w.create_body(ball_desc({0, 0, 0}));
  EXPECT_TRUE(w.create_body(ball_desc({1, 0, 0})));
  EXPECT_FALSE(w.create_body(ball_desc({2, 0, 0})));
  w.remove_body(first);
  EXPECT_TRUE(w.create_body(ball_desc({2, 0, 0})));
  engine::set_log_echo(true);
}

TEST(PhysicsBodies, RemovedHandleNamesNothingEvenWhenItsSlotIsReused) {
  physics_world w;
  body_desc first = ball_desc({0.0f, 5.0f, 0.0f});
  first.user = 1;
  body_id old_id = w.create_body(first);
  w.remove_body(old_id);
  body_desc second = ball_desc({3.0f, 5.0f, 0.0f});
  second.user = 2;
  body_id new_id = w.create_body(second);
  // The rest of the test means something only if the slot really was reused: same index, yet a
  // different handle.
  ASSERT_EQ(new_id.index, old_id.index);
  ASSERT_NE(new_id, old_id);

  // Each of these calls would hit the new body if only the index were looked at; the teleport, for
  // one, would leave it at 9, 9, 9. They must do nothing, and the checks on new_id below show that
  // they did.
  w.teleport(old_id, {9.0f, 9.0f, 9.0f}, glm::quat(1, 0, 0, 0));
  w.set_velocity(old_id, {1.0f, 0.0f, 0.0f});
  w.set_kinematic(old_id, true);
  w.remove_body(old_id);
  EXPECT_FALSE(w.contains(old_id));
  EXPECT_FALSE(w.pose(old_id));
  EXPECT_FALSE(w.type(old_id));
  // The two bodies have keys 1 and 2, so a 0 can have come from neither.
  EXPECT_EQ(w.user(old_id), 0u);
  EXPECT_FALSE(w.kinematic(old_id));

  EXPECT_TRUE(w.contains(new_id));
  EXPECT_EQ(w.user(new_id), 2u);
  // No step has run, so gravity has not moved the body and the position can be compared exactly.
  EXPECT_EQ(w.pose(new_id)->position, glm::vec3(3.0f, 5.0f, 0.0f));
  EXPECT_EQ(w.type(new_id), body_type::dynamic);
  EXPECT_EQ(w.velocity(new_id), glm::vec3(0.0f));
  EXPECT_EQ(w.body_count(), 1u);
}

TEST(PhysicsBodies, RayFindsTheFirstSolidBody) {
  physics_world w;
  body_desc f = floor_desc();
  f.user = 10;
  body_id floor = w.create_body(f);
  // The gate spans y = 1.75 to 2.25, so a ray coming down from 5 meets it before the floor.
  body_desc gate = floor_desc(1.0f);
  gate.position = {0.0f, 2.0f, 0.0f};
  gate.trigger = true;
  body_id trigger = w.create_body(gate);

  // Triggers are skipped unless the third argument asks for them. The ray is 10 long and meets the
  // floor after 5, hence the fraction 0.5.
  auto hit = w.raycast({0.0f, 5.0f, 0.0f}, {0.0f, -5.0f, 0.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, floor);
  EXPECT_EQ(hit->user, 10u);
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit->fraction, 0.5f, 1e-4f);

  auto with_triggers = w.raycast({0.0f, 5.0f, 0.0f}, {0.0f, -5.0f, 0.0f}, true);
  ASSERT_TRUE(with_triggers);
  EXPECT_EQ(with_triggers->body, trigger);

  // The floor ends at x = 10, so this ray passes beside it.
  EXPECT_FALSE(w.raycast({20.0f, 5.0f, 0.0f}, {20.0f, -5.0f, 0.0f}));
}

// Rays only look at the bodies whose boxes they cross; each must still find
// the nearest, in any direction, and a body where it is now, not where it
// was built.
TEST(PhysicsBodies, RaysAmongManyBodiesFindTheNearest) {
  physics_world w;
  w.create_body(floor_desc());
  std::vector<body_id> row;  // fixed posts along x at 0, 1, ... 9
  for (int i = 0; i < 10; ++i) {
    // Each post is 0.4 wide and 1 high, which leaves gaps of 0.6: between posts 2 and 3 from x =
    // 2.2 to 2.8.
    body_desc post = box_desc({static_cast<float>(i), 0.5f, 0.0f}, {0.2f, 0.5f, 0.2f});
    post.type = body_type::fixed;
    row.push_back(w.create_body(post));
  }
  body_id moved = w.create_body(box_desc({3.0f, 0.5f, 3.0f}, {0.2f, 0.5f, 0.2f}));
  // No step follows before the rays are cast, so the teleport itself must bring the body's box up
  // to date.
  w.teleport(moved, {7.0f, 0.5f, -3.0f}, {1.0f, 0.0f, 0.0f, 0.0f});

  struct ray_case {
    const char* name;
    glm::vec3 from, to;
    body_id expected;  // empty: the floor, or nothing when `none`
    bool none = false;
  };
  // The slanting ray drops 2.5 while z goes from 2 to 0. It reaches the post's face at z = 0.2
  // after nine tenths of its way, at y = 0.75, and so hits the side below the top at 1. The rays
  // at the moved body's two places stop at z = -2 and z = 2, short of the row, so no post can be
  // hit instead.
  const ray_case cases[] = {
      {"down onto the fifth", {4.0f, 5.0f, 0.1f}, {4.0f, -5.0f, 0.1f}, row[4]},
      {"along the row from the left", {-5.0f, 0.5f, 0.0f}, {20.0f, 0.5f, 0.0f}, row[0]},
      {"along the row from the right", {20.0f, 0.5f, 0.0f}, {-5.0f, 0.5f, 0.0f}, row[9]},
      {"across, between two", {2.5f, 0.5f, -5.0f}, {2.5f, 0.5f, 5.0f}, {}, true},
      {"slanting onto the third", {2.0f, 3.0f, 2.0f}, {2.0f, 0.5f, 0.0f}, row[2]},
      {"to the moved body's new place", {7.0f, 0.5f, -8.0f}, {7.0f, 0.5f, -2.0f}, moved},
      {"through its old place", {3.0f, 0.5f, 8.0f}, {3.0f, 0.5f, 2.0f}, {}, true},
      {"down between posts onto the floor", {5.5f, 5.0f, 0.0f}, {5.5f, -5.0f, 0.0f}, {}},
  };
  for (const auto& c : cases) {
    auto hit = w.raycast(c.from, c.to);
    if (c.none) {
      EXPECT_FALSE(hit) << c.name;
      continue;
    }
    ASSERT_TRUE(hit) << c.name;
    // With no body named, the hit is known by its height: the floor's top is at 0, while a ray
    // from above would meet a post at 1.
    if (c.expected) EXPECT_EQ(hit->body, c.expected) << c.name;
    else EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f) << c.name;
  }
}

// Bullet leaves a sleeping body asleep when its support goes; it must fall.
TEST(PhysicsBodies, WhatSleepsOnASupportFallsWhenTheSupportGoes) {
  struct support_case {
    const char* name;
    // Gets the world and the support's handle, and must leave nothing solid under the box.
    std::function<void(physics_world&, body_id)> take_away;
  };
  std::vector<support_case> cases = {
      {"removed", [](physics_world& w, body_id s) { w.remove_body(s); }},
      {"made a trigger", [](physics_world& w, body_id s) { w.set_trigger(s, true); }},
      {"placed elsewhere",
       [](physics_world& w, body_id s) { w.teleport(s, {5.0f, 1.0f, 0.0f}, glm::quat(1, 0, 0, 0)); }},
  };
  for (const auto& c : cases) {
    physics_world w;
    w.create_body(floor_desc());
    body_desc shelf = floor_desc(1.0f);
    shelf.position = {0.0f, 1.0f, 0.0f};
    body_id support = w.create_body(shelf);
    // The shelf's top is at 1.25 and the box reaches 0.25 below its centre, so it starts exactly
    // in contact.
    body_id box = w.create_body(box_desc({0.0f, 1.5f, 0.0f}, glm::vec3(0.25f)));
    run(w, 4.0f);
    // A box still awake would fall in any case and prove nothing about waking.
    ASSERT_TRUE(w.sleeping(box)) << c.name;
    c.take_away(w, support);
    // The fall of 1.25 takes about half a second, which leaves as long again to come to rest on
    // the floor.
    run(w, 1.0f);
    EXPECT_NEAR(w.pose(box)->position.y, 0.25f, 0.01f) << c.name;
  }
}

}  // namespace
