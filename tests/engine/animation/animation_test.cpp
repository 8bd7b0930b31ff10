/*
 * Checks clip playback in a running world, and clip parsing on its own. The fixture registers its
 * components and installs the animation system before it loads the anim_board scene; its tests
 * then fire triggers, step frames and read the effect on the lamp, its bulb and the arm. Two small
 * components, paint and bell, receive the colours the animator writes and the operations its
 * events call. The tests outside the fixture feed JSON to the clip reader or load a scene whose
 * clip is malformed.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/animation/colour_target.h"
#include "engine/animation/register.h"
#include "engine/core/log.h"
#include "engine/testing/test_runtime.h"

namespace {

using engine::animator;

// Something with a colour, as a mesh renderer or a UI image has.
class paint : public engine::component, public engine::colour_target {
  PELMO_COMPONENT(paint)
 public:
  glm::vec4 colour{1.0f};
  void set_colour(glm::vec4 rgba) override { colour = rgba; }
};

// A behaviour that animation events call: `ring` counts, `next` starts the
// board's "otita" clip.
class bell : public engine::behaviour {
  PELMO_COMPONENT(bell)
 public:
  int rings = 0;
  void describe(engine::fields& f) override {
    f.op("ring", [this] { ++rings; });
    // The bell must sit directly under the object that holds the animator, as the arm does under
    // the board. Firing a trigger from inside an event is what lets one clip replace another
    // halfway through its events.
    f.op("next", [this] { owner().parent()->get<animator>()->set_trigger("otita"); });
  }
};

// Satisfies set_text, which takes a resolver; the clip it is used on names its objects by path
// text, so there is nothing to resolve.
class null_resolver final : public engine::ref_resolver {
 public:
  engine::object* resolve(std::string_view) const override { return nullptr; }
};

struct animation_fixture : ::testing::Test {
  engine::animation_system animation;  // outlives the runtime's world
  engine::testing::test_runtime rt;
  engine::world* w = nullptr;
  animator* board = nullptr;
  engine::object* lamp = nullptr;
  engine::object* bulb = nullptr;
  engine::object* arm = nullptr;

  void SetUp() override {
    engine::set_log_echo(false);
    engine::register_animation_components(rt.registry);
    rt.registry.add<paint>();
    rt.registry.add<bell>();
    w = &rt.start();
    animation.install(*w);
    ASSERT_TRUE(w->load_scene_now("anim_board"));
    engine::object* b = w->find("board");
    board = b->get<animator>();
    lamp = b->find_descendant("lamp");
    bulb = b->find_descendant("lamp/bulb");
    arm = b->find_descendant("arm");
    // One frame runs before the log is emptied, so messages from loading and the first update
    // cannot satisfy a later logged() check.
    rt.frames(1);
    engine::take_log_lines();
  }
  // Matches a substring of the lines it takes from the log. The lines are consumed, so check one
  // message per step.
  bool logged(const std::string& text) {
    const auto lines = engine::take_log_lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const auto& l) { return l.text.find(text) != std::string::npos; });
  }
  // The "otita" trigger raises the lamp from 0 to 2 over one second, so this height doubles as a
  // reading of the clip's progress.
  float lamp_height() const { return lamp->local().position.y; }

  // Fires a trigger of the board; since_trigger then runs frames up to a
  // time after it.
  void fire(const char* trigger) {
    board->set_trigger(trigger);
    fired_at_ = w->time().game_time;
  }
  // Takes a time measured from the trigger, not from the previous call: after since_trigger(0.5),
  // since_trigger(1.5) runs one more second. Call fire first and pass rising times.
  void since_trigger(double seconds) { rt.seconds(fired_at_ + seconds - w->time().game_time); }

 private:
  double fired_at_ = 0.0;
};

// Works on four components; callers with a vec3 pad it with 0 on both sides.
void expect_near(glm::vec4 got, glm::vec4 want, float tolerance) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
}

TEST_F(animation_fixture, a_trigger_plays_its_clip_to_the_end_values) {
  struct pose {
    double at;  // game seconds after the trigger
    glm::vec3 position, euler, scale;
    glm::vec4 colour;
  };
  // The first row is halfway through the one-second clip, so each value is the midpoint: green
  // goes from 1 to 0 and reads 0.5, alpha from 1 to 0.5 and reads 0.75. The second row lies past
  // the end, where the last key's values must hold.
  const pose poses[] = {
      {0.5, {0, 1, 0}, {0, 45, 0}, glm::vec3(1.5f), {1, 0.5f, 0.5f, 0.75f}},
      {1.5, {0, 2, 0}, {0, 90, 0}, glm::vec3(2.0f), {1, 0, 0, 0.5f}},
  };
  fire("otita");
  for (const auto& p : poses) {
    SCOPED_TRACE(p.at);
    since_trigger(p.at);
    expect_near(glm::vec4(lamp->local().position, 0), glm::vec4(p.position, 0), 1e-3f);
    expect_near(glm::vec4(lamp->local_euler_degrees(), 0), glm::vec4(p.euler, 0), 1e-2f);
    expect_near(glm::vec4(lamp->local().scale, 0), glm::vec4(p.scale, 0), 1e-3f);
    expect_near(lamp->get<paint>()->colour, p.colour, 1e-3f);
  }
  EXPECT_FALSE(board->playing());
}

TEST_F(animation_fixture, firing_again_mid_clip_restarts_it) {
  board->set_trigger("otita");
  rt.seconds(0.6);
  board->set_trigger("otita");
  rt.frames(1);
  // A restart puts the clock back to zero, so one frame later it reads 1/60 s and the lamp, rising
  // 2 units a second, stands at 2/60. Had the first run gone on, it would be above 1.2.
  EXPECT_NEAR(board->clip_time(), 1.0 / 60, 1e-4);
  EXPECT_NEAR(lamp_height(), 2.0 / 60, 1e-3);
  // Past the end of the first run, but not of the second.
  rt.seconds(0.6);
  EXPECT_TRUE(board->playing());
  EXPECT_NEAR(lamp_height(), 2 * (0.6 + 1.0 / 60), 1e-3);
  // The second run is now about 1.12 s old, past its one-second end.
  rt.seconds(0.5);
  EXPECT_FALSE(board->playing());
  EXPECT_FLOAT_EQ(lamp_height(), 2.0f);
}

TEST_F(animation_fixture, the_active_key_hides_and_shows_a_child) {
  struct step {
    double at;
    bool shown;
  };
  // The bulb is off only in the middle sample. The key switches it outright, and the last value
  // stays in force once the clip is over.
  const step steps[] = {{0.25, true}, {0.75, false}, {1.25, true}};
  fire("ike");
  for (const auto& s : steps) {
    SCOPED_TRACE(s.at);
    since_trigger(s.at);
    EXPECT_EQ(bulb->active_in_hierarchy(), s.shown);
  }
  EXPECT_FALSE(board->playing());
}

TEST_F(animation_fixture, the_clip_freezes_while_time_stands_still_or_the_animator_is_hidden) {
  struct freeze_case {
    const char* what;
    void (*freeze)(engine::world&, engine::object&);
    void (*thaw)(engine::world&, engine::object&);
  };
  // Both cases share one board, so the second trigger also restarts a clip that has already
  // finished. The lambdas capture nothing, which lets them convert to plain function pointers.
  const freeze_case cases[] = {
      {"time scale 0", [](engine::world& w, engine::object&) { w.set_time_scale(0.0f); },
       [](engine::world& w, engine::object&) { w.set_time_scale(1.0f); }},
      {"hidden", [](engine::world&, engine::object& o) { o.set_active(false); },
       [](engine::world&, engine::object& o) { o.set_active(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    board->set_trigger("otita");
    rt.seconds(0.3);
    const float t = board->clip_time();
    const float h = lamp_height();
    c.freeze(*w, board->owner());
    // Sixty frames are a full second, enough to finish the clip if it were still advancing.
    rt.frames(60);
    EXPECT_FLOAT_EQ(board->clip_time(), t);
    EXPECT_FLOAT_EQ(lamp_height(), h);
    c.thaw(*w, board->owner());
    // Playback resumes from 0.3 s, so one more second carries it past the end.
    rt.seconds(1.0);
    EXPECT_FALSE(board->playing());
    EXPECT_FLOAT_EQ(lamp_height(), 2.0f);
  }
}

TEST_F(animation_fixture, a_looping_clip_wraps_and_calls_its_events_each_pass) {
  board->set_trigger("go");
  rt.frames(6);  // 0.1 s
  // The arm turns 120 degrees a second, hence 12 after 0.1 s.
  EXPECT_NEAR(arm->local_euler_degrees().z, 12.0f, 0.01f);
  EXPECT_EQ(arm->get<bell>()->rings, 0);
  rt.frames(54);  // one second in: two passes, each past its event at 0.25
  EXPECT_EQ(arm->get<bell>()->rings, 2);
  EXPECT_TRUE(board->playing());
  // The clock wraps at each 0.5 s pass, so after one second it is back at the start rather than at
  // 1.
  EXPECT_NEAR(board->clip_time(), 0.0f, 1e-3f);
}

TEST_F(animation_fixture, an_event_that_starts_another_clip_ends_the_old_timeline) {
  board->set_trigger("go2");
  rt.seconds(0.3);
  // ring, next, ring all fall due at 0.2: the ring after `next` belongs to
  // the clip that `next` replaced.
  EXPECT_EQ(arm->get<bell>()->rings, 1);
  // The clip is named "fall" although its trigger is "otita"; playing_clip gives the name.
  EXPECT_EQ(board->playing_clip(), "fall");
  EXPECT_GT(lamp_height(), 0.0f);
}

TEST_F(animation_fixture, an_unknown_trigger_is_logged_and_changes_nothing) {
  board->set_trigger("otita");
  rt.seconds(0.2);
  board->set_trigger("no_such_trigger");
  // No frame has run since the call, so the trigger is looked up, and the failure logged, inside
  // set_trigger itself.
  EXPECT_TRUE(logged("animator on \"board\": no clip for the trigger \"no_such_trigger\""));
  EXPECT_EQ(board->playing_clip(), "fall");
  rt.seconds(1.0);
  EXPECT_FLOAT_EQ(lamp_height(), 2.0f);
}

TEST_F(animation_fixture, a_track_whose_object_is_missing_is_logged_and_the_rest_plays) {
  engine::object& o = w->create_object("crane");
  engine::object& hook = w->create_object("hook", &o);
  auto& a = o.add<animator>();
  // The track with the missing object comes first, so the hook can only move if playback carries
  // on past it. The clip gives no trigger, and its name serves as one.
  a.clips.push_back(engine::clip_from_json(nlohmann::json::parse(R"({
    "name": "lift", "tracks": [
      { "path": "cable", "property": "scale", "keys": [[0, 1, 1, 1], [1, 1, 3, 1]] },
      { "path": "hook", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 5, 0]] } ] })")));
  a.set_trigger("lift");
  EXPECT_TRUE(logged("animator on \"crane\": clip \"lift\": no object \"cable\""));
  rt.seconds(1.0);
  EXPECT_FLOAT_EQ(hook.local().position.y, 5.0f);
}

TEST(animation_clips, a_clip_reads_back_from_its_text) {
  const auto clip = engine::clip_from_json(nlohmann::json::parse(R"({
    "name": "ike", "loop": true,
    "tracks": [ { "path": "a/b", "property": "colour", "keys": [[0, 1, 1, 1, 1], [2, 0, 0.5, 1, 0]] },
                { "property": "active", "keys": [[0, false], [1.5, true]] } ],
    "events": [ { "time": 2.5, "call": "gui.done" } ] })"));
  EXPECT_EQ(clip.trigger, "ike");  // the name when not given
  EXPECT_FLOAT_EQ(clip.duration, 2.5f);  // the last key or event when not given
  engine::animation_clip copy;
  auto access = engine::make_field_access(copy);
  // make_field_access takes a non-const object, hence the cast; the clip is only read here.
  access->set_text(engine::make_field_access(const_cast<engine::animation_clip&>(clip))->get_text(),
                   null_resolver());
  EXPECT_EQ(engine::clip_to_json(copy), engine::clip_to_json(clip));
  EXPECT_EQ(copy.events.at(0).class_name, "gui");
  EXPECT_EQ(copy.events.at(0).operation, "done");
  // Time 1 is midway between the keys at 0 and 2, so green is (1 + 0.5) / 2 = 0.75.
  expect_near(engine::sample(copy.tracks[0], 1.0f), {0.5f, 0.75f, 1.0f, 0.5f}, 1e-6f);
  EXPECT_FLOAT_EQ(engine::sample(copy.tracks[1], 1.4f).x, 0.0f);  // steps, never blends
}

TEST(animation_clips, a_broken_clip_is_refused_with_the_reason) {
  struct bad_case {
    const char* json;
    const char* says;
  };
  // Each fragment is looked for inside the full message, and several include the track or key
  // index to pin down where the error is reported. The key time is not counted as a value: [0, 1,
  // 2] gives position two.
  const bad_case cases[] = {
      {R"({"tracks": []})", "no \"name\""},
      {R"({"name": "a", "speed": 2})", "unknown key \"speed\""},
      {R"({"name": "a", "tracks": [{"property": "size", "keys": [[0, 1]]}]})",
       "clip \"a\": tracks[0]: unknown property \"size\""},
      {R"({"name": "a", "tracks": [{"property": "position", "keys": [[0, 1, 2]]}]})",
       "tracks[0]: keys[0]: position takes 3 values, got 2"},
      {R"({"name": "a", "tracks": [{"property": "colour", "keys": [[0, 1, 1, 1]]}]})",
       "colour takes 4 values, got 3"},
      {R"({"name": "a", "tracks": [{"property": "scale", "keys": [[1, 1, 1, 1], [0, 2, 2, 2]]}]})",
       "keys[1]: keys must be in time order"},
      {R"({"name": "a", "tracks": [{"property": "scale", "keys": []}]})",
       "a track needs at least one key"},
      {R"({"name": "a", "tracks": [{"property": "scale", "keys": [[-1, 1, 1, 1]]}]})",
       "the key time must not be negative"},
      {R"({"name": "a", "duration": -2})", "\"duration\" must not be negative"},
      {R"({"name": "a", "loop": "yes"})", "\"loop\" must be true or false"},
      {R"({"name": "a", "events": [{"time": 1, "call": "ring"}]})",
       "events[0]: \"call\" must be CLASS.OPERATION"},
      {R"({"name": "a", "events": [{"call": "bell.ring"}]})", "events[0]: no \"time\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      engine::clip_from_json(nlohmann::json::parse(c.json));
      ADD_FAILURE() << "accepted";
    } catch (const engine::field_error& e) {
      // Only field_error is caught, so a clip refused with another exception type fails the test.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// Set up by hand because the fixture insists on a scene that loads. The expected text shows each
// layer adding its place in front of the reason: file, object, field, clip index, then the clip's
// own error.
TEST(animation_clips, a_scene_with_a_broken_clip_does_not_load) {
  engine::set_log_echo(false);
  engine::animation_system animation;
  engine::testing::test_runtime rt;
  engine::register_animation_components(rt.registry);
  engine::world& w = rt.start();
  animation.install(w);
  engine::take_log_lines();
  EXPECT_FALSE(w.load_scene_now("anim_bad_clip"));
  const auto lines = engine::take_log_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().text.find("anim_bad_clip.json: object \"board\": animator.clips: [0]: "
                                   "clip \"fall\": tracks[0]: keys[0]: position takes 3 values"),
            std::string::npos)
      << lines.back().text;
}

}  // namespace
