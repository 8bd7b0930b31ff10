// The machines' props: landing places that freeze the weight "omori1",
// riders on "MoveStage" platforms, drains, the arm and its counter, the line
// between two weights and the shared effect source.
#include <gtest/gtest.h>

#include "../game_world.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_device.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/scene_parts.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/data/stage_data_holder.h"
#include "game/stage/weight_line.h"
#include "game/stage/arm_animations.h"
#include "game/stage/counter_label.h"
#include "game/stage/effect_player.h"

namespace {

using game_test::game_world;

// Names the world after the running test. The load is checked with EXPECT because gtest's ASSERT
// macros need a function that returns void, so a failed load marks the test as failed but the test
// still goes on with the world it got.
std::unique_ptr<game_world> open(const char* scene) {
  auto g = std::make_unique<game_world>(::testing::UnitTest::GetInstance()->current_test_info()->name());
  EXPECT_TRUE(g->load(scene));
  return g;
}

// The quaternion has w first, so (1, 0, 0, 0) means no rotation. A missing template is reported
// here, yet the null pointer is still returned, and the callers dereference it at once.
engine::object* drop(game_world& g, const char* templ, glm::vec3 at) {
  engine::object* o = g.w().instantiate(templ, at, glm::quat(1, 0, 0, 0));
  EXPECT_NE(o, nullptr) << templ;
  return o;
}

// Dereferences without a check: the object must be alive and carry a rigid body. The landing tests
// therefore assert their handle first.
engine::physics::rigid_body& body(engine::object& o) { return *o.get<engine::physics::rigid_body>(); }

// ---- landing places --------------------------------------------------------

TEST(landing_place, the_weight_omori1_lands_freezes_and_fires_otita_once) {
  // Each weight gets a freshly opened scene, so the board's counter starts again from 0 and the 1
  // expected below belongs to this weight alone.
  for (const char* weight : {"drop_omori1", "weight_compound"}) {
    SCOPED_TRACE(weight);
    auto g = open("props_landing");
    auto* board = g->w().find("board");
    // Kept as a handle rather than a pointer, because a handle tests false once its object has
    // been freed and the test can stop there instead of reading freed memory.
    engine::object_ref w = drop(*g, weight, {0, 1, 0})->handle();
    g->rt.seconds(1.0);
    ASSERT_TRUE(w);
    EXPECT_TRUE(body(*w.get()).kinematic());
    EXPECT_TRUE(body(*w.get()).trigger());
    // The board's counter makes the event visible: 0 would mean that the landing was missed, 2
    // that it was reported twice.
    EXPECT_EQ(board->get<pelmo::count>()->oou, 1);
    const glm::vec3 landed = w->world_position();
    EXPECT_NEAR(landed.x, 0.0f, 0.01f);
    EXPECT_LT(landed.y, 0.6f);  // on the landing place, not hanging where it started

    // A ball dropped on the frozen weight neither moves it nor lands it again.
    drop(*g, "drop_kasi", {0, 2, 0});
    g->rt.seconds(2.0);
    // Compared without a tolerance on purpose. A weight that was still simulated would shift at
    // least slightly under the ball, while a frozen one keeps exactly the same position.
    EXPECT_EQ(w->world_position(), landed);
    EXPECT_TRUE(body(*w.get()).kinematic());
    EXPECT_EQ(board->get<pelmo::count>()->oou, 1);
  }
}

TEST(landing_place, other_weights_land_on_it_and_cause_nothing) {
  auto g = open("props_landing");
  engine::object_ref w = drop(*g, "drop_omori2", {0.5f, 1, 0})->handle();
  g->rt.seconds(1.0);
  ASSERT_TRUE(w);
  EXPECT_FALSE(body(*w.get()).kinematic());
  EXPECT_FALSE(body(*w.get()).trigger());
  EXPECT_NEAR(w->world_position().y, 0.4f, 0.02f);  // resting on the landing place
  // Both possible reactions of the board are checked, its counter and its animation, so that
  // neither can be set off by a weight of another name.
  EXPECT_EQ(g->w().find("board")->get<pelmo::count>()->oou, 0);
  EXPECT_FALSE(g->w().find("board")->get<engine::animator>()->playing());
}

// ---- riders ----------------------------------------------------------------

TEST(rider, follows_its_platform_and_only_a_platform) {
  auto g = open("props_riders");
  // The parent is set by contact, so the bodies need time to come to rest on their floors before
  // it can be read.
  g->rt.seconds(0.5);
  engine::object* platform = g->w().find("platform_c");
  engine::object* rider = g->w().find("lone_rider");
  engine::object* walker = g->w().find("walker");
  ASSERT_EQ(rider->parent(), platform);
  EXPECT_EQ(walker->parent(), nullptr);  // its floor is no "MoveStage"

  const glm::vec3 start = rider->world_position();
  for (int i = 0; i < 60; ++i) {  // 1.2 units to the right and 0.3 up in one second
    // Only the platform is moved, by hand. The rider has to come along as its child, 60 times 0.02
    // to the side and 60 times 0.005 up.
    platform->local().position += glm::vec3(0.02f, 0.005f, 0);
    g->rt.frames(1);
  }
  EXPECT_EQ(rider->parent(), platform);
  const glm::vec3 moved = rider->world_position() - start;
  EXPECT_NEAR(moved.x, 1.2f, 0.03f);
  EXPECT_NEAR(moved.y, 0.3f, 0.03f);
}

TEST(rider, leaves_for_the_top_level_when_contact_with_one_of_two_platforms_ends) {
  auto g = open("props_riders");
  g->rt.seconds(0.5);
  engine::object* rider = g->w().find("rider");
  engine::object* a = g->w().find("platform_a");
  engine::object* b = g->w().find("platform_b");
  // Which of the two platforms becomes the parent is left open. The test takes whichever it was
  // and lowers the other one, so it doesn't depend on the order in which contacts are reported.
  engine::object* carrier = rider->parent();
  ASSERT_TRUE(carrier == a || carrier == b);  // it went from the shelf to a platform
  engine::object* other = carrier == a ? b : a;

  // The other platform drops away; the rider still lies on its carrier.
  other->local().position.y -= 1.0f;
  g->rt.seconds(0.5);
  // The end of contact with either platform clears the parent, even if that platform wasn't the
  // parent. The contact that goes on with the carrier doesn't attach the rider again.
  EXPECT_EQ(rider->parent(), nullptr);
  EXPECT_NEAR(rider->world_position().y, 0.25f, 0.03f);
  // Moving the carrier now leaves the rider behind.
  const glm::vec3 at = rider->world_position();
  carrier->local().position.z += 0.3f;
  g->rt.frames(3);
  EXPECT_NEAR(rider->world_position().z, at.z, 0.01f);
  EXPECT_EQ(rider->parent(), nullptr);
}

// ---- drains ----------------------------------------------------------------

TEST(drain, takes_whatever_touches_it_before_the_tray_can_count_it) {
  auto g = open("drain_stage1");
  auto* data = g->w().first<pelmo::ransu>();
  // The default stands for a missing entry, so the comparison at the end also notices an entry
  // that was written for the first time.
  const std::string stored = g->store.get_text("A", "<absent>");
  // Forgets whatever was played while the scene loaded, so that the total of 0 expected below
  // speaks only of the drops.
  g->parts->audio().clear_record();
  struct drop_case {
    const char* templ;
    const char* name;
  };
  // The name is what ties a body to its record: "49" to gomi[49] and "199" to gomi[199]. The
  // weight and the coin have no number, but must vanish as well.
  const drop_case cases[] = {{"drop_kasi", "49"}, {"drop_lock", "199"}, {"drop_omori1", "weight"},
                             {"drop_coin", "coin"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templ);
    engine::object* o = drop(*g, c.templ, {0, 2, 0});
    o->set_name(c.name);
    engine::object_ref h = o->handle();
    g->rt.seconds(1.2);
    EXPECT_FALSE(h);
  }
  // -1 is the value of a prize that was never caught, so a catch by the tray would show here even
  // if the body was destroyed afterwards.
  EXPECT_EQ(data->gomi[49], -1);
  EXPECT_EQ(data->gomi[199], -1);
  EXPECT_EQ(data->lomi[1], 0);
  EXPECT_EQ(g->parts->audio().total_played(), 0);
  EXPECT_FALSE(g->w().find("fx")->get<engine::animator>()->playing());
  EXPECT_FALSE(g->w().find("board1")->get<engine::animator>()->playing());
  EXPECT_EQ(g->store.get_text("A", "<absent>"), stored);
}

// ---- the arm and its counter -----------------------------------------------

struct arm : ::testing::Test {
  // Must stay the first member. Members are initialised in the order of their declaration, and the
  // references below are bound to objects inside this world. gtest builds a new fixture for each
  // test, so every test starts with an unused arm.
  std::unique_ptr<game_world> g = open("props_arm");
  pelmo::count& counter = *g->w().find("arm")->get<pelmo::count>();
  engine::object& busy = *g->w().find_path("Canvas/busy");
  engine::object& button = *g->w().find_path("Canvas/drop");
  std::string label() { return g->w().find_path("Canvas/taps")->get<engine::ui::text_label>()->text(); }
  // Gives an empty string when no clip is running, which is how the tests recognise the arm at
  // rest.
  std::string clip() { return g->w().find("arm")->get<engine::animator>()->playing_clip(); }
};

TEST_F(arm, the_counter_starts_at_0_with_its_companion_hidden_and_the_label_as_set) {
  EXPECT_EQ(counter.oou, 0);
  EXPECT_FALSE(busy.active_self());
  EXPECT_TRUE(button.active_self());
  // The label keeps the scene's own text until the first count; the counter doesn't write its
  // starting 0 into it.
  EXPECT_EQ(label(), "none yet");
}

TEST_F(arm, each_operation_changes_only_what_it_names) {
  // kuso does four things at once: it raises oou by one, writes the number to the label, shows
  // busy and hides button. Three calls from 0 therefore give "3".
  counter.kuso();
  counter.kuso();
  counter.kuso();
  EXPECT_EQ(counter.oou, 3);
  EXPECT_EQ(label(), "3");
  EXPECT_TRUE(busy.active_self());
  EXPECT_FALSE(button.active_self());

  // ikeru and ikeru2 are a pair that only hides and shows busy; the count and the label stay at 3
  // through all that follows.
  counter.ikeru();
  EXPECT_FALSE(busy.active_self());
  counter.ikeru2();
  EXPECT_TRUE(busy.active_self());
  counter.ikeru();
  counter.kuso2();
  EXPECT_TRUE(button.active_self());
  EXPECT_FALSE(busy.active_self());
  EXPECT_EQ(counter.oou, 3);
  EXPECT_EQ(label(), "3");
}

TEST_F(arm, kuso2_alone_shows_its_object_and_leaves_the_counter) {
  // The scene starts with the button shown, so it has to be hidden first, or the check below would
  // hold without kuso2 doing anything.
  button.set_active(false);
  counter.kuso2();
  EXPECT_TRUE(button.active_self());
  EXPECT_FALSE(busy.active_self());
  EXPECT_EQ(counter.oou, 0);
  EXPECT_EQ(label(), "none yet");
}

TEST_F(arm, the_drop_button_swings_the_arm_down_and_back_and_counts_the_swing) {
  button.get<engine::ui::button>()->press();
  button.get<engine::ui::button>()->release(true);
  g->rt.frames(1);
  EXPECT_EQ(clip(), "swing down");
  EXPECT_EQ(counter.oou, 1);
  EXPECT_FALSE(button.active_self());  // no second swing while this one runs
  EXPECT_TRUE(busy.active_self());
  // Each wait is a little longer than one half of the swing: about 0.57 s after the release the
  // arm is on its way up, and about 1.12 s after it the arm is at rest.
  g->rt.seconds(0.55);
  EXPECT_EQ(clip(), "swing up");
  g->rt.seconds(0.55);
  EXPECT_EQ(clip(), "");
  EXPECT_TRUE(button.active_self());
  EXPECT_FALSE(busy.active_self());
  EXPECT_EQ(counter.oou, 1);
  EXPECT_EQ(label(), "1");
  EXPECT_TRUE(g->errors().empty());
}

TEST_F(arm, go1_and_go2_fire_their_own_triggers) {
  auto& a = *g->w().find("arm")->get<pelmo::anime>();
  // go2 comes first to show that the upward swing can start from rest, without a downward one
  // before it. A trigger takes effect at the next frame, hence the single frame after each call.
  a.go2();
  g->rt.frames(1);
  EXPECT_EQ(clip(), "swing up");
  a.go1();
  g->rt.frames(1);
  EXPECT_EQ(clip(), "swing down");
}

// ---- the line between two weights ------------------------------------------

TEST(line, follows_both_weights_and_keeps_the_end_of_one_that_left) {
  auto g = open("props_line");
  auto* line = g->w().find("LineRendererObject")->get<engine::render::line_renderer>();
  engine::object* left = g->w().find("left");
  engine::object* right = g->w().find("right");
  EXPECT_EQ(g->w().find("rope")->get<pelmo::Line>()->lineY.get(), line);
  EXPECT_EQ(g->w().find("rope_too")->get<pelmo::Line>()->lineY.get(), line);
  // Left active, it would write the same two ends in the opposite order, and the result would
  // depend on which rope was updated last.
  g->w().find("rope_too")->set_active(false);  // the second rope draws the same line the other way
  for (int i = 0; i < 3; ++i) {  // falling, then resting
    g->rt.seconds(0.3);
    // Exact equality holds only if the line is set after the weights have moved in the same frame;
    // a line one frame late would fail while they are falling.
    EXPECT_EQ(line->from, left->world_position());
    EXPECT_EQ(line->to, right->world_position());
  }
  engine::object_ref gone = right->handle();
  g->w().destroy(*right);
  g->rt.frames(1);  // freed at the end of this frame, after the line was drawn to it
  ASSERT_FALSE(gone);
  const glm::vec3 last = line->to;
  g->rt.frames(5);
  // With the weight gone its end of the line stays where it was last drawn, while the other end
  // goes on following the weight that is left.
  EXPECT_EQ(line->to, last);
  EXPECT_EQ(line->from, left->world_position());
}

// ---- the shared effect source ----------------------------------------------

TEST(effects, every_player_plays_its_clip_through_KOUKA) {
  auto g = open("props_effects");
  auto& kouka = *g->w().find("KOUKA")->get<engine::sound_source>();
  auto* sparkle = g->w().find("sparkle")->get<pelmo::koukaon>();
  auto* clink = g->w().find("clink")->get<pelmo::koukaon>();
  EXPECT_EQ(sparkle->tama.get(), &kouka);
  EXPECT_EQ(clink->tama.get(), &kouka);
  g->parts->audio().clear_record();
  // Uneven numbers of calls, two and one, show that each player brings its own clip although both
  // share one source.
  sparkle->wa();
  sparkle->wa();
  clink->wa();
  EXPECT_EQ(g->parts->audio().times_played("effect"), 2);
  EXPECT_EQ(g->parts->audio().times_played("coin"), 1);
}

TEST(props, without_the_shared_line_and_source_they_log_once_and_do_nothing) {
  auto g = open("props_bare");
  // Reading the errors also clears them, so the check at the end of the test sees only what was
  // logged after this point.
  const auto errors = g->errors();
  // An ASSERT, because the next lines index the first two entries.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("LineRendererObject"), std::string::npos);
  EXPECT_NE(errors[1].find("KOUKA"), std::string::npos);
  g->parts->audio().clear_record();
  g->w().find("sparkle")->get<pelmo::koukaon>()->wa();
  g->rt.frames(10);
  EXPECT_EQ(g->parts->audio().total_played(), 0);
  EXPECT_TRUE(g->errors().empty());
}

}  // namespace
