// Contact begin and end events: once per touch, begin before end, ends for
// removed bodies, triggers that report but do not block, a stable order.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/physics/contact_tracker.h"
#include "scene.h"

namespace {

using namespace physics_test;

struct recorded {
  contact_kind kind;
  body_id a, b;
  int step;
};

// Every event of every step, in delivery order.
struct recorder {
  explicit recorder(physics_world& world) : w(world) {}
  physics_world& w;
  std::vector<recorded> all;
  int steps = 0;
  void operator()() {
    ++steps;
    for (const auto& e : w.events()) all.push_back({e.kind, e.a, e.b, steps});
  }
  std::vector<recorded> of(body_id x, body_id y) const {
    std::vector<recorded> out;
    for (const auto& r : all)
      if ((r.a == x && r.b == y) || (r.a == y && r.b == x)) out.push_back(r);
    return out;
  }
};

TEST(PhysicsContacts, LandingBeginsOnceAndLiftingEndsOnce) {
  physics_world w;
  body_id floor = w.create_body(floor_desc());
  body_id ball = w.create_body(ball_desc({0.0f, 1.0f, 0.0f}));
  recorder rec(w);
  // Long enough for the ball to land, settle and fall asleep on the floor.
  run(w, 4.0f, std::ref(rec));
  EXPECT_TRUE(w.sleeping(ball));
  w.teleport(ball, {0.0f, 3.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  run(w, 0.1f, std::ref(rec));

  auto events = rec.of(floor, ball);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, contact_kind::begin);
  EXPECT_EQ(events[1].kind, contact_kind::end);
  // The ball falls 0.75 units: about 0.39 s.
  EXPECT_NEAR(events[0].step * dt, 0.39f, 0.05f);
  EXPECT_EQ(events[0].a, floor);  // a < b: the floor was made first
  EXPECT_EQ(events[0].b, ball);
}

TEST(PhysicsContacts, BeginCarriesUserKeysPointAndNormal) {
  physics_world w;
  body_desc f = floor_desc();
  f.user = 7;
  w.create_body(f);
  body_desc b = ball_desc({2.0f, 0.5f, -1.0f});
  b.user = 42;
  w.create_body(b);
  std::vector<contact_event> begins;
  run(w, 1.0f, [&] {
    for (const auto& e : w.events())
      if (e.kind == contact_kind::begin) begins.push_back(e);
  });
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_EQ(begins[0].user_a, 7u);
  EXPECT_EQ(begins[0].user_b, 42u);
  EXPECT_NEAR(begins[0].point.x, 2.0f, 0.01f);
  EXPECT_NEAR(begins[0].point.y, 0.0f, 0.01f);
  EXPECT_NEAR(begins[0].point.z, -1.0f, 0.01f);
  // From a (the floor) towards b (the ball): up.
  EXPECT_NEAR(begins[0].normal.y, 1.0f, 1e-3f);
}

TEST(PhysicsContacts, RemovingATouchingBodyEndsItsPairsOnce) {
  physics_world w;
  body_id floor = w.create_body(floor_desc());
  body_desc lower = box_desc({0.0f, 0.25f, 0.0f}, glm::vec3(0.25f));
  lower.user = 1;
  body_id box = w.create_body(lower);
  body_id top = w.create_body(box_desc({0.0f, 0.75f, 0.0f}, glm::vec3(0.25f)));
  run(w, 0.5f);
  ASSERT_EQ(w.events().size(), 0u);

  w.remove_body(box);
  w.remove_body(box);  // a second removal of the same handle does nothing
  EXPECT_FALSE(w.contains(box));
  w.step(dt);
  // The removed box's two pairs end first; the top box then falls onto the
  // floor, which may begin later but never within this step.
  std::vector<contact_event> events = w.events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0].kind, contact_kind::end);
  EXPECT_EQ(events[0].a, floor);
  EXPECT_EQ(events[0].b, box);
  EXPECT_EQ(events[0].user_b, 1u);
  EXPECT_EQ(events[1].kind, contact_kind::end);
  EXPECT_EQ(events[1].a, box);
  EXPECT_EQ(events[1].b, top);
  for (std::size_t i = 2; i < events.size(); ++i) EXPECT_NE(events[i].kind, contact_kind::end);

  recorder rec(w);
  run(w, 1.0f, std::ref(rec));
  for (const auto& r : rec.all) EXPECT_FALSE(r.a == box || r.b == box);
  ASSERT_EQ(rec.of(floor, top).size(), 1u);
  EXPECT_EQ(rec.of(floor, top)[0].kind, contact_kind::begin);
}

TEST(PhysicsContacts, RemovingBothBodiesOfAPairEndsItOnce) {
  physics_world w;
  body_id floor = w.create_body(floor_desc());
  body_id box = w.create_body(box_desc({0.0f, 0.25f, 0.0f}, glm::vec3(0.25f)));
  run(w, 0.2f);
  w.remove_body(box);
  w.remove_body(floor);
  w.step(dt);
  ASSERT_EQ(w.events().size(), 1u);
  EXPECT_EQ(w.events()[0].kind, contact_kind::end);
  w.step(dt);
  EXPECT_TRUE(w.events().empty());
}

TEST(PhysicsContacts, TriggerReportsTheBallButLetsItFallThrough) {
  physics_world w;
  body_id floor = w.create_body(floor_desc());
  body_desc gate = floor_desc(1.0f);
  gate.position = {0.0f, 2.0f, 0.0f};
  gate.trigger = true;
  body_id trigger = w.create_body(gate);
  body_id ball = w.create_body(ball_desc({0.0f, 4.0f, 0.0f}));
  recorder rec(w);
  run(w, 2.0f, std::ref(rec));

  EXPECT_TRUE(w.trigger(trigger));
  EXPECT_NEAR(w.pose(ball)->position.y, 0.25f, 0.01f);
  auto through = rec.of(trigger, ball);
  ASSERT_EQ(through.size(), 2u);
  EXPECT_EQ(through[0].kind, contact_kind::begin);
  EXPECT_EQ(through[1].kind, contact_kind::end);
  auto landing = rec.of(floor, ball);
  ASSERT_EQ(landing.size(), 1u);
  EXPECT_GT(landing[0].step, through[1].step);
}

TEST(PhysicsContacts, TriggerSwitchedOffBlocksAndOnAgainLetsThrough) {
  physics_world w;
  w.create_body(floor_desc());
  body_desc shelf_desc = floor_desc(1.0f);
  shelf_desc.position = {0.0f, 1.0f, 0.0f};
  body_id shelf = w.create_body(shelf_desc);
  body_id ball = w.create_body(ball_desc({0.0f, 2.0f, 0.0f}));
  run(w, 1.0f);
  EXPECT_NEAR(w.pose(ball)->position.y, 1.5f, 0.01f);  // on the shelf's top
  w.set_trigger(shelf, true);
  run(w, 1.0f);
  EXPECT_NEAR(w.pose(ball)->position.y, 0.25f, 0.01f);
}

// Bullet keeps contact points a little apart from the surfaces too (up to
// 2 % of a body's size); a ball resting beside a wall with a small gap does
// not touch it.
TEST(PhysicsContacts, NearMissIsNotATouch) {
  for (float gap : {0.008f, 0.015f}) {
    physics_world w;
    body_id floor = w.create_body(floor_desc());
    body_desc wall = box_desc({1.0f + gap + 0.5f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f});
    wall.type = body_type::fixed;
    body_id wall_id = w.create_body(wall);
    body_id ball = w.create_body(ball_desc({0.0f, 1.0f, 0.0f}, 1.0f));
    int wall_events = 0;
    run(w, 0.5f, [&] {
      for (const auto& e : w.events()) {
        EXPECT_TRUE(e.a == floor || e.a == wall_id) << gap;
        EXPECT_EQ(e.b, ball) << gap;
        if (e.a == wall_id) ++wall_events;
      }
    });
    EXPECT_EQ(wall_events, 0) << gap;
  }
}

// The tracker's rules on their own: any input order and duplicates, output
// sorted with ends before begins.
TEST(PhysicsContacts, TrackerSortsDeduplicatesAndDiffs) {
  auto pair = [](std::uint32_t a, std::uint32_t b) {
    return touching_pair{{a, 1}, {b, 1}};
  };
  struct step_case {
    std::vector<touching_pair> now;
    std::vector<std::tuple<contact_kind, std::uint32_t, std::uint32_t>> expected;
  };
  using enum contact_kind;
  std::vector<step_case> steps = {
      {{pair(3, 4), pair(1, 2), pair(1, 2), pair(0, 5)}, {{begin, 0, 5}, {begin, 1, 2}, {begin, 3, 4}}},
      {{pair(1, 2), pair(0, 5), pair(3, 4)}, {}},
      {{pair(2, 3), pair(0, 5)}, {{end, 1, 2}, {end, 3, 4}, {begin, 2, 3}}},
      {{}, {{end, 0, 5}, {end, 2, 3}}},
  };
  contact_tracker tracker;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    std::vector<contact_event> out;
    tracker.update(steps[i].now, out);
    ASSERT_EQ(out.size(), steps[i].expected.size()) << "step " << i;
    for (std::size_t k = 0; k < out.size(); ++k) {
      auto [kind, a, b] = steps[i].expected[k];
      EXPECT_EQ(out[k].kind, kind) << "step " << i << " event " << k;
      EXPECT_EQ(out[k].a.index, a) << "step " << i << " event " << k;
      EXPECT_EQ(out[k].b.index, b) << "step " << i << " event " << k;
    }
  }
}

TEST(PhysicsContacts, ManyBodiesLandingReportInHandleOrder) {
  physics_world w;
  w.create_body(floor_desc());
  // Made from right to left, all landing in the same step.
  for (int i = 0; i < 6; ++i) w.create_body(ball_desc({3.0f - i, 0.6f, 0.0f}));
  std::vector<contact_event> begins;
  run(w, 0.5f, [&] {
    for (const auto& e : w.events()) begins.push_back(e);
  });
  ASSERT_EQ(begins.size(), 6u);
  for (std::size_t i = 1; i < begins.size(); ++i) EXPECT_LT(begins[i - 1].b, begins[i].b);
}

}  // namespace
