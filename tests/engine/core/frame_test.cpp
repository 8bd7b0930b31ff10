/*
 * Steps a world by hand and checks what runs, in what order and how far game time moves. The
 * fixture starts a runtime whose frames are 1/60 s each; recorders placed in the world count
 * updates and fixed steps and write their other hooks to the shared journal, which tests compare
 * line by line. A first frame is often run just to get awake and start out of the way. Some
 * transform tests build a bare world instead, as they need no frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/testing/test_runtime.h"
#include "recorder.h"

using core_test::journal;
using core_test::recorder;

namespace {

struct frame_fixture : ::testing::Test {
  engine::testing::test_runtime rt;
  engine::world* w = nullptr;
  void SetUp() override {
    engine::set_log_echo(false);
    // The journal is one list for the whole program, so lines from an earlier test have to go
    // first.
    journal().clear();
    core_test::register_test_types(rt.registry);
    w = &rt.start();
  }
  recorder& spawn(const char* name) {
    engine::object& o = w->create_object(name);
    return o.add<recorder>();
  }
};

// At scale 2, 30 frames are 30/60 * 2 = 1 s of game time and so 50 steps; at scale 0 no time
// passes and no step runs. One step either way is allowed because frames of 1/60 s and steps of
// 0.02 s do not line up.
TEST_F(frame_fixture, fixed_steps_follow_the_time_scale) {
  struct scale_case {
    float scale;
    int frames;
    int steps;
  };
  // 60 frames of 1/60 s: one game second is 50 steps of 0.02 s.
  const scale_case cases[] = {{1.0f, 60, 50}, {2.0f, 30, 50}, {0.5f, 120, 50}, {0.0f, 60, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    recorder& r = spawn("stepper");
    rt.frames(1);  // start
    // The frame above still ran at the previous case's scale, so steps are counted from here.
    const int before = r.fixed_steps;
    w->set_time_scale(c.scale);
    rt.frames(c.frames);
    EXPECT_NEAR(r.fixed_steps - before, c.steps, 1);
    w->destroy(r.owner());
    rt.frames(1);
  }
}

TEST_F(frame_fixture, a_long_frame_is_clamped) {
  recorder& r = spawn("slow");
  rt.frames(1);
  const double t0 = w->time().game_time;
  w->frame(5.0);  // a stall of five seconds
  EXPECT_NEAR(w->time().game_time - t0, engine::world::max_frame_time, 1e-6);
  // Five steps are 0.1 s of game time, where the full stall would have needed 5 / 0.02 = 250.
  EXPECT_EQ(r.fixed_steps, 5);
}

TEST_F(frame_fixture, tasks_wait_for_frames_seconds_and_conditions) {
  recorder& r = spawn("owner");
  rt.frames(1);
  std::vector<std::string> seen;
  bool ready = false;
  // The coroutine reaches its captures through the lambda object, so body has to stay alive until
  // the task ends; calling a temporary lambda would leave the task with a dangling pointer.
  auto body = [&]() -> engine::task {
    seen.push_back("begin");
    co_await engine::next_frame();
    seen.push_back("frame");
    co_await engine::wait_seconds(0.5);
    seen.push_back("half second");
    co_await engine::wait_until([&] { return ready; });
    seen.push_back("ready");
  };
  w->start_task(r.owner(), body());
  EXPECT_EQ(seen, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
  rt.frames(1);
  EXPECT_EQ(seen.back(), "frame");
  const double t = w->time().game_time;
  while (seen.size() < 3) rt.frames(1);
  // The task may resume on the first frame at or past 0.5 s, so it is never early and at most one
  // frame late.
  EXPECT_GE(w->time().game_time - t, 0.5 - 1e-9);
  EXPECT_LT(w->time().game_time - t, 0.5 + 1.0 / 60 + 1e-9);
  rt.frames(5);
  EXPECT_EQ(seen.size(), 3u);
  ready = true;
  rt.frames(1);
  EXPECT_EQ(seen.back(), "ready");
  EXPECT_EQ(w->pending_tasks(), 0u);
}

// A wait condition that owns what it captures is taken only when named: GCC
// 12 destroys such a lambda twice when it is written inside the co_await.
template <class C>
concept waitable = requires(C&& c) { engine::wait_until(std::forward<C>(c)); };
using owning_condition = decltype([p = std::make_shared<int>(1)] { return *p > 0; });
using borrowing_condition = decltype([](bool& b) { return [&b] { return b; }; }(std::declval<bool&>()));
// A plain type stands for a temporary and a type with & for a named object, since C&& collapses to
// a plain reference in the second case.
static_assert(!waitable<owning_condition>, "an owning temporary is refused");
static_assert(waitable<owning_condition&>, "the same condition, named, is taken");
static_assert(waitable<const owning_condition&>);
static_assert(waitable<borrowing_condition>, "a condition that only refers may be written in place");

TEST_F(frame_fixture, a_task_or_delayed_call_of_a_freed_owner_never_runs) {
  recorder& r = spawn("doomed");
  rt.frames(1);
  int resumed = 0;
  int called = 0;
  auto body = [&]() -> engine::task {
    co_await engine::wait_seconds(0.1);
    ++resumed;
  };
  // Destroying the owner drops both before they come due at 0.1 s. Running on to 0.5 s shows that
  // neither fires late, and the pending count of zero shows that the task was removed rather than
  // left waiting.
  w->start_task(r.owner(), body());
  w->invoke_after(r.owner(), 0.1, [&] { ++called; });
  w->destroy(r.owner());
  rt.seconds(0.5);
  EXPECT_EQ(resumed, 0);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(w->pending_tasks(), 0u);
}

TEST_F(frame_fixture, delayed_calls_run_in_due_order_in_game_time) {
  recorder& r = spawn("timer");
  rt.frames(1);
  std::vector<int> order;
  // The latest is asked for first, so running in request order would fail; the two due at 0.1 s
  // keep the order they were asked in.
  w->invoke_after(r.owner(), 0.3, [&] { order.push_back(3); });
  w->invoke_after(r.owner(), 0.1, [&] { order.push_back(1); });
  w->invoke_after(r.owner(), 0.1, [&] { order.push_back(2); });
  w->set_time_scale(0.0f);
  rt.frames(60);
  EXPECT_TRUE(order.empty());  // game time stands still
  w->set_time_scale(1.0f);
  rt.seconds(0.35);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(frame_fixture, pause_is_delivered_at_the_end_of_the_frame) {
  spawn("listener");
  rt.frames(1);
  journal().clear();
  w->notify_pause(true);
  rt.frames(1);
  w->notify_pause(false);
  rt.frames(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"pause listener", "resume listener"}));
}

// A system that notes what the world asks of it while paused.
struct pause_watcher : engine::world_system {
  std::vector<std::string> heard;
  int paused_frames = 0;
  int renders = 0;
  void application_pause(engine::world&, bool p) override { heard.push_back(p ? "pause" : "resume"); }
  void paused_frame(engine::world&) override { ++paused_frames; }
  void render(engine::world&) override { ++renders; }
};

TEST_F(frame_fixture, a_paused_world_stands_still_until_resumed) {
  pause_watcher watcher;
  // The world is given a reference to a local, so the watcher has to be removed before the test
  // returns.
  w->add_system(watcher);
  recorder& r = spawn("player");
  int delayed = 0;
  w->invoke_after(r.owner(), 0.05, [&] { ++delayed; });
  rt.frames(1);
  w->notify_pause(true);
  rt.frames(1);  // the frame that notes it still runs, then sends the pause
  ASSERT_TRUE(w->paused());
  const double game_time = w->time().game_time, real_time = w->time().real_time;
  const int updates = r.updates, steps = r.fixed_steps, renders = watcher.renders;
  // Two seconds' worth of frames, far past the 0.05 s delay, so the call would run if game time
  // moved.
  rt.frames(120);
  EXPECT_EQ(w->time().game_time, game_time);
  EXPECT_EQ(w->time().real_time, real_time);
  EXPECT_EQ(r.updates, updates);
  EXPECT_EQ(r.fixed_steps, steps);
  EXPECT_EQ(watcher.renders, renders);
  EXPECT_EQ(delayed, 0);
  EXPECT_EQ(watcher.paused_frames, 120);

  w->notify_pause(false);
  rt.frames(1);  // runs every step, but time starts from where it stood
  EXPECT_FALSE(w->paused());
  EXPECT_EQ(w->time().game_time, game_time);
  EXPECT_EQ(r.updates, updates + 1);
  // Game time stands at 2/60 s, since the resuming frame added none; three more frames make 5/60 =
  // 0.083 s, past the 0.05 s due time.
  rt.frames(3);
  EXPECT_EQ(delayed, 1);
  EXPECT_EQ(watcher.heard, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_EQ(journal(), (std::vector<std::string>{"awake player", "start player", "pause player", "resume player"}));
  w->remove_system(watcher);
}

TEST_F(frame_fixture, pause_notes_that_change_nothing_are_dropped_and_the_rest_kept_in_order) {
  struct note_case {
    const char* what;
    std::vector<bool> notes;  // all noted within one frame, from running
    std::vector<std::string> heard;
    bool paused_after;
  };
  // A note counts only if it differs from the state that the notes before it lead to: true, true
  // gives one pause, while true, false gives both a pause and a resume although the world ends up
  // running.
  const note_case cases[] = {
      {"pause twice", {true, true}, {"pause"}, true},
      {"minimise and restore at once", {true, false}, {"pause", "resume"}, false},
      {"a resume while running", {false}, {}, false},
      {"restore then minimise again", {true, false, true}, {"pause", "resume", "pause"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pause_watcher watcher;
    w->add_system(watcher);
    for (const bool p : c.notes) w->notify_pause(p);
    rt.frames(1);
    EXPECT_EQ(watcher.heard, c.heard);
    EXPECT_EQ(w->paused(), c.paused_after);
    // Puts the world back to running for the next case; where it already runs, this note is
    // dropped.
    w->notify_pause(false);
    rt.frames(1);
    w->remove_system(watcher);
  }
}

struct thrower : engine::behaviour {
  PELMO_COMPONENT(thrower)
  void update() override { throw std::runtime_error("boom"); }
};

TEST_F(frame_fixture, a_throwing_hook_is_logged_and_the_frame_goes_on) {
  engine::object& o = w->create_object("bad");
  o.add<thrower>();
  // Made after the thrower, so its update comes later in the same frame and would be lost if the
  // exception escaped.
  recorder& r = spawn("good");
  engine::take_log_lines();
  rt.frames(2);
  EXPECT_EQ(r.updates, 2);
  auto lines = engine::take_log_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].text, "thrower.update on \"bad\" failed: boom");
}

TEST(transform, euler_angles_read_back_in_0_to_360) {
  // Angles above 180 have to come back as they went in, 270 as 270 and not as -90.
  const glm::vec3 cases[] = {{0, 90, 0}, {0, 270, 0}, {30, 45, 10}, {0, 359.5f, 0}, {350, 10, 20}};
  for (glm::vec3 e : cases) {
    const glm::vec3 back = engine::euler_degrees_from_quat(engine::quat_from_euler_degrees(e));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], e[i], 1e-3) << i;
  }
  const glm::vec3 neg =
      engine::euler_degrees_from_quat(engine::quat_from_euler_degrees({0, -90, 0}));
  EXPECT_NEAR(neg.y, 270.0f, 1e-3);
}

TEST(transform, reparenting_keeps_the_world_pose) {
  engine::component_registry reg;
  engine::world w(reg, {});
  engine::object& parent = w.create_object("parent");
  parent.local().position = {10, 0, 0};
  parent.set_local_euler_degrees({0, 90, 0});
  engine::object& child = w.create_object("child");
  child.local().position = {1, 2, 3};
  // With true, the local pose is worked out again from the parent's, which is moved by 10 and
  // turned by 90 degrees, so that the world position stays at 1, 2, 3.
  child.set_parent(&parent, true);
  const glm::vec3 p = child.world_position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);
  child.set_parent(nullptr, true);
  EXPECT_NEAR(child.local().position.z, 3, 1e-5);
}

// Shown and kept across scene loads follow every ancestor, through each
// kind of change, for every object below the one that changed.
TEST(transform, shown_and_kept_follow_the_ancestors_through_every_change) {
  engine::component_registry reg;
  engine::world w(reg, {});
  engine::object& a = w.create_object("a");
  engine::object& b = w.create_object("b");
  engine::object& c = w.create_object("c");
  engine::object& d = w.create_object("d");
  d.set_parent(&c);
  struct step {
    const char* what;
    std::function<void()> change;
    bool shown, kept;  // of d, the grandchild
  };
  // The steps build on one another, so their order matters. An object is shown only if it and all
  // its ancestors are active, but kept if it or any ancestor is. With b under the hidden a, d is
  // hidden by a yet kept by b. Putting a under d would close a loop (a, b, c, d, a), so that call
  // changes nothing.
  const step steps[] = {
      {"c under a hidden", [&] { a.set_active(false); c.set_parent(&a); }, false, false},
      {"c under b kept", [&] { b.set_survives_scene_load(true); c.set_parent(&b); }, true, true},
      {"b with c under a", [&] { b.set_parent(&a); }, false, true},
      {"a shown", [&] { a.set_active(true); }, true, true},
      {"b not kept", [&] { b.set_survives_scene_load(false); }, true, false},
      {"a kept", [&] { a.set_survives_scene_load(true); }, true, true},
      {"a under d refused", [&] { a.set_parent(&d); }, true, true},
      {"c hidden", [&] { c.set_active(false); }, false, true},
      {"d to the top", [&] { d.set_parent(nullptr); }, true, false},
  };
  for (const auto& s : steps) {
    s.change();
    EXPECT_EQ(d.active_in_hierarchy(), s.shown) << s.what;
    EXPECT_EQ(d.survives_scene_load(), s.kept) << s.what;
  }
  EXPECT_EQ(a.parent(), nullptr);
}

}  // namespace

namespace {

// Destroys another object when it is destroyed itself, and makes a new one.
class chain : public engine::behaviour {
  PELMO_COMPONENT(chain)
 public:
  engine::object_ref next;
  // Changes the world's objects while it is still running destroy hooks. The null check lets a
  // chain end: with no next object, only the creation happens.
  void on_destroy() override {
    core_test::journal().push_back("destroy " + owner().name());
    if (engine::object* n = next.get()) the_world().destroy(*n);
    the_world().create_object("made while going");
  }
};

TEST_F(frame_fixture, an_object_destroyed_by_a_destroy_hook_still_gets_its_hooks) {
  engine::object& a = w->create_object("a");
  engine::object& b = w->create_object("b");
  a.add<chain>().next = b.handle();
  b.add<recorder>();
  rt.frames(1);
  // Once b is freed the reference b can no longer be used, so the test keeps a handle, which tests
  // false when its object is gone.
  engine::object_ref hb = b.handle();
  journal().clear();
  // Only a is destroyed here; b follows from a's hook, and its own hook has to run in the same
  // frame.
  w->destroy(a);
  rt.frames(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"destroy a", "destroy b"}));
  EXPECT_FALSE(hb);
  EXPECT_NE(w->find("made while going"), nullptr);
}

// A behaviour that notes each update under its own label.
class noting : public engine::behaviour {
  PELMO_COMPONENT(noting)
 public:
  std::string label;
  void update() override { core_test::journal().push_back(label); }
};

// A part that is no behaviour, between behaviours on one object.
class plain_part : public engine::component {
  PELMO_COMPONENT(plain_part)
};

TEST_F(frame_fixture, updates_run_in_object_then_component_order_including_late_additions) {
  engine::object& a = w->create_object("a");
  a.add<noting>().label = "a1";
  a.add<plain_part>();
  a.add<noting>().label = "a2";
  engine::object& b = w->create_object("b");
  b.add<plain_part>();
  b.add<noting>().label = "b1";
  // This child is later switched off as an object, whereas "off" stays active with only its
  // component disabled; neither may update.
  engine::object& hidden = w->create_object("hidden", &b);
  hidden.add<noting>().label = "hidden";
  engine::object& off = w->create_object("off");
  off.add<noting>().label = "disabled";
  off.get<noting>()->set_enabled(false);
  hidden.set_active(false);
  rt.frames(1);  // start
  a.add<noting>().label = "a3";  // added to a live object: starts next frame
  rt.frames(1);
  journal().clear();
  rt.frames(1);
  // a3 was added after b1 yet runs before it: the order goes by object first, then by component
  // within the object, and the plain parts are passed over.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a1", "a2", "a3", "b1"}));
}

}  // namespace
