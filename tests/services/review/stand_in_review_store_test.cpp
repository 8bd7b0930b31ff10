// The stand-in review store: operations that complete later, scripted
// outcomes that last one flow, and the rating dialog of windowed runs.
#include <gtest/gtest.h>

#include "engine/ui/text_label.h"

#include "engine/core/log.h"
#include "engine/host/engine_parts.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/ui_system.h"
#include "services/review/rating_dialog.h"
#include "services/review/stand_in_review_store.h"

namespace {

using services::review_outcome;
using services::stand_in_review_store;
using presentation = stand_in_review_store::presentation;

struct review_world {
  explicit review_world(presentation p) {
    // Echo off and the log drained, so that each world starts with no lines left by an earlier
    // one.
    engine::set_log_echo(false);
    engine::take_log_lines();
    engine::register_engine_components(rt.registry);
    engine::world& w = rt.start();
    // The parts and the store are both built on the started world, which is why rt.start() comes
    // before them.
    parts = std::make_unique<engine::engine_parts>(w, /*headless=*/true);
    store = std::make_unique<stand_in_review_store>(w, p);
  }
  // Takes things down in the reverse of the order they were built: the store first, then the
  // world's objects while the engine parts still exist, then the parts, and the runtime last
  // because the others were made on its world.
  ~review_world() {
    store.reset();
    rt.w().destroy_all_objects();
    parts.reset();
    rt.stop();
  }
  engine::testing::test_runtime rt;
  std::unique_ptr<engine::engine_parts> parts;
  std::unique_ptr<stand_in_review_store> store;
};

TEST(stand_in_review_store, operations_complete_at_a_later_frame_never_inside_the_call) {
  review_world r(presentation::scripted);
  auto request = r.store->request_review_flow();
  // Checked before any frame has run: a caller must be able to hold the operation and wait for it,
  // and one frame is then enough to complete it.
  EXPECT_FALSE(request->is_done());
  r.rt.frames(1);
  ASSERT_TRUE(request->is_done());
  EXPECT_EQ(request->error(), services::review_no_error);

  auto launch = r.store->launch_review_flow(request->info());
  EXPECT_FALSE(launch->is_done());
  r.rt.frames(1);
  ASSERT_TRUE(launch->is_done());
  EXPECT_EQ(launch->error(), services::review_no_error);
  EXPECT_EQ(r.store->requests(), 1);
  EXPECT_EQ(r.store->launches(), 1);
}

TEST(stand_in_review_store, a_scripted_outcome_decides_the_next_flow_only) {
  struct flow_case {
    review_outcome scripted;
    int request_error;
    int launch_error;  // of a launch with what the request gave
  };
  // A failed request still yields an info that can be passed on, but launching with it fails too,
  // so fail_request expects two errors while fail_launch lets the request succeed.
  const flow_case cases[] = {
      {review_outcome::ok, services::review_no_error, services::review_no_error},
      {review_outcome::fail_request, services::review_request_failed, services::review_launch_failed},
      {review_outcome::fail_launch, services::review_no_error, services::review_launch_failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scripted));
    // A fresh world for each case, so that no outcome or grant carries over from the case before.
    review_world r(presentation::scripted);
    r.store->set_next_outcome(c.scripted);
    auto request = r.store->request_review_flow();
    r.rt.frames(1);
    EXPECT_EQ(request->error(), c.request_error);
    auto launch = r.store->launch_review_flow(request->info());
    r.rt.frames(1);
    EXPECT_EQ(launch->error(), c.launch_error);

    // The flow after it is ok again.
    EXPECT_EQ(r.store->next_outcome(), review_outcome::ok);
    // No outcome is scripted this time; the second flow has to succeed in both steps from the
    // reset alone.
    auto again = r.store->request_review_flow();
    r.rt.frames(1);
    auto again_launch = r.store->launch_review_flow(again->info());
    r.rt.frames(1);
    EXPECT_EQ(again->error(), services::review_no_error);
    EXPECT_EQ(again_launch->error(), services::review_no_error);
  }
}

TEST(stand_in_review_store, a_grant_launches_the_dialog_once) {
  review_world r(presentation::scripted);
  auto request = r.store->request_review_flow();
  r.rt.frames(1);
  auto first = r.store->launch_review_flow(request->info());
  // Launched with the same info before any frame has run, so the first launch is still pending;
  // the second must fail all the same.
  auto second = r.store->launch_review_flow(request->info());
  // An info made up here, not one the store gave out, is refused like a used one.
  auto forged = r.store->launch_review_flow(services::review_info{12345});
  r.rt.frames(1);
  EXPECT_EQ(first->error(), services::review_no_error);
  EXPECT_EQ(second->error(), services::review_launch_failed);
  EXPECT_EQ(forged->error(), services::review_launch_failed);
}

TEST(stand_in_review_store, outcome_words_of_the_automation) {
  EXPECT_EQ(services::review_outcome_from_text("ok"), review_outcome::ok);
  EXPECT_EQ(services::review_outcome_from_text("fail-request"), review_outcome::fail_request);
  EXPECT_EQ(services::review_outcome_from_text("fail-launch"), review_outcome::fail_launch);
  // The match is exact: capitals, a shortened word and a trailing space are all refused.
  for (const char* wrong : {"", "OK", "fail", "fail-launch "})
    EXPECT_FALSE(services::review_outcome_from_text(wrong)) << wrong;
}

TEST(stand_in_review_store, windowed_the_launch_waits_for_the_players_answer_in_the_dialog) {
  // A rating and a refusal must both end the launch without an error, so the result does not tell
  // the caller which one the player chose.
  for (const char* answer : {"review_dialog/panel/star4", "review_dialog/panel/not_now"}) {
    SCOPED_TRACE(answer);
    review_world r(presentation::dialog);
    auto request = r.store->request_review_flow();
    r.rt.frames(1);
    auto launch = r.store->launch_review_flow(request->info());
    // A scripted launch is done after one frame; still pending after 30, this one is waiting for
    // the answer and not merely slow.
    r.rt.frames(30);
    EXPECT_FALSE(launch->is_done());
    engine::object* dialog = r.rt.w().find_path(services::rating_dialog::root_name);
    ASSERT_TRUE(dialog);
    // The dialog object must outlive a scene change, or a load while it is open would take away
    // the buttons the launch waits for.
    EXPECT_TRUE(dialog->survives_scene_load());
    for (int star = 1; star <= 5; ++star) {  // none chosen before a tap
      // The text compared with is the hollow star, so all five must be unfilled while the dialog
      // is untouched.
      auto* l = r.rt.w().find_path("review_dialog/panel/star" + std::to_string(star))->get<engine::ui::text_label>();
      EXPECT_EQ(l->text(), "\u2606") << star;
    }

    r.parts->ui().click(answer);
    // One frame after the click both effects must be visible: the launch is complete and the
    // dialog is gone from the world.
    r.rt.frames(1);
    ASSERT_TRUE(launch->is_done());
    EXPECT_EQ(launch->error(), services::review_no_error);
    EXPECT_EQ(r.rt.w().find_path(services::rating_dialog::root_name), nullptr);
  }
}

}  // namespace
