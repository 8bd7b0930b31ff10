// The review survey of the menu controller: when it is offered, what each
// answer stores, and the review flow that "Fun" starts.
#include <gtest/gtest.h>

#include "menu_world.h"
#include "services/review/review_manager.h"

namespace {

using menu_test::menu_world;
using services::review_outcome;

const std::string survey = "menu/Canvas/rate";
const std::string second_panel = "menu/Canvas/rate2";

TEST(survey, is_offered_once_stage_two_is_open_until_answered) {
  struct offer_case {
    bool stage_two_open;
    const char* nido;  // nullptr: absent
    bool offered;
  };
  // An empty answer counts as no answer, while a text such as "later" ends the offer just as
  // "sainara" does. With stage two closed there is no offer, whether the key is absent or empty.
  const offer_case cases[] = {{false, nullptr, false}, {true, nullptr, true}, {true, "", true},
                              {true, "sainara", false}, {true, "later", false}, {false, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stage_two_open << " " << (c.nido ? c.nido : "absent"));
    menu_world m("survey_offer");
    // The second argument lists the open stages, so the rows differ in whether stage 2 is among
    // them.
    m.store_progress({}, c.stage_two_open ? std::vector<int>{1, 2} : std::vector<int>{1});
    // A null pointer leaves the key out of the store altogether, which is a different case from
    // storing an empty text.
    if (c.nido) m.store.set_text("nido", c.nido);
    ASSERT_TRUE(m.load("menu"));
    EXPECT_EQ(m.shown(survey), c.offered);
  }
}

// Here the open stages aren't given, so the offer has to come from the caught lock alone. The
// survey must follow the rule the menu uses for its stages and not just the stored list.
TEST(survey, the_menus_opening_rule_counts_as_stage_two_open) {
  menu_world m("survey_rule");
  m.store_progress({{199, 1}});  // stage 1's lock caught; "L" still locked
  ASSERT_TRUE(m.load("menu"));
  EXPECT_TRUE(m.shown(survey));
}

TEST(survey, answers_store_or_keep_the_offer) {
  struct answer_case {
    const char* op;
    const char* stored;  // under "nido" afterwards
    int review_requests;
    bool offered_next_visit;
  };
  // "dontknow" closes the panel and stores nothing, so the next visit asks again. The other two
  // store the same word, and what tells them apart is the review request that "fun" makes.
  const answer_case cases[] = {{"dontknow", "<absent>", 0, true},
                               {"nofun", "sainara", 0, false},
                               {"fun", "sainara", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    menu_world m("survey_answer");
    m.store_progress({}, {1, 2});
    ASSERT_TRUE(m.load("menu"));
    ASSERT_TRUE(m.shown(survey));
    m.call("ikerude", c.op);
    EXPECT_FALSE(m.shown(survey));
    EXPECT_EQ(m.store.get_text("nido", "<absent>"), c.stored);
    // The review runs as a task over several frames. The wait lets the request of "fun" arrive,
    // and gives a wrong request after the other answers time to show up.
    m.rt.frames(3);
    EXPECT_EQ(m.review.requests(), c.review_requests);
    // Loading the scene again over the same store stands for the next visit to the menu.
    ASSERT_TRUE(m.load("menu"));
    EXPECT_EQ(m.shown(survey), c.offered_next_visit);
  }
}

TEST(survey, fun_stores_the_answer_before_the_review_flow_starts) {
  // A store that notes what was stored when the flow was asked for.
  struct noting_store : services::review_manager {
    // Borrowed from the test's world, and set before the service is registered, since the request
    // reads through it without a check.
    engine::preference_store* prefs = nullptr;
    std::string nido_when_asked = "<never asked>";
    // The operation is returned already completed with a failure, so the flow ends here and no
    // launch follows to overwrite the note.
    std::shared_ptr<const services::review_operation> request_review_flow() override {
      nido_when_asked = prefs->get_text("nido", "<absent>");
      auto op = std::make_shared<services::review_operation>();
      op->complete(services::review_store_not_found);
      return op;
    }
    std::shared_ptr<const services::review_operation> launch_review_flow(const services::review_info&) override {
      return request_review_flow();
    }
  };
  menu_world m("survey_order");
  noting_store noting;
  noting.prefs = &m.store;
  // Registered before the scene loads, in place of the world's own review service.
  m.w().set_service<services::review_manager>(&noting);
  m.store_progress({}, {1, 2});
  ASSERT_TRUE(m.load("menu"));
  m.call("ikerude", "fun");
  m.rt.frames(2);
  EXPECT_EQ(noting.nido_when_asked, "sainara");
  // The local store is declared after the world and so is destroyed before it. Putting the world's
  // own service back keeps it from holding a dangling pointer while it is torn down.
  m.w().set_service<services::review_manager>(&m.review);
}

TEST(survey, a_failed_review_hides_the_second_panel_and_never_brings_the_survey_back) {
  struct flow_case {
    review_outcome outcome;
    int launches;
    bool second_panel_after;  // shown before the answer
  };
  // A failed request is never followed by a launch, while a failed launch has been tried once.
  // Both hide the second panel, and success leaves it as it was.
  const flow_case cases[] = {{review_outcome::ok, 1, true},
                             {review_outcome::fail_request, 0, false},
                             {review_outcome::fail_launch, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    menu_world m("survey_flow");
    m.store_progress({}, {1, 2});
    ASSERT_TRUE(m.load("menu"));
    // The panel is switched on by hand, since hiding it could not be seen otherwise.
    m.w().find_path(second_panel)->set_active(true);
    m.review.set_next_outcome(c.outcome);
    m.call("ikerude", "fun");
    // Five frames leave room for both waits of the flow, the request's and the launch's.
    m.rt.frames(5);
    EXPECT_EQ(m.review.launches(), c.launches);
    EXPECT_EQ(m.shown(second_panel), c.second_panel_after);
    ASSERT_TRUE(m.load("menu"));
    EXPECT_FALSE(m.shown(survey));
  }
}

TEST(survey, without_a_store_review_service_the_answer_still_holds) {
  menu_world m("survey_no_store");
  m.w().set_service<services::review_manager>(nullptr);
  m.store_progress({}, {1, 2});
  ASSERT_TRUE(m.load("menu"));
  m.w().find_path(second_panel)->set_active(true);
  // Reading the errors here takes out those from loading, so the count at the end covers the
  // answer alone.
  m.errors();
  m.call("ikerude", "fun");
  EXPECT_EQ(m.store.get_text("nido", "<absent>"), "sainara");
  // No frame has run since the call: without a service the answer is stored and the panel hidden
  // at once, with one error reported.
  EXPECT_FALSE(m.shown(second_panel));
  EXPECT_EQ(m.errors().size(), 1u);
}

}  // namespace

namespace {

// The review task holds each operation of the store until it has read it,
// and lets go of both when it ends. A store that keeps no hold of its own
// (the store's real service may let go as soon as it has answered) shows
// it: a task whose wait released an operation early would read it freed.
TEST(survey, the_review_task_holds_each_operation_until_it_has_read_it) {
  struct letting_go_store : services::review_manager {
    // Weak pointers let the test see when the last owner lets go without keeping the operations
    // alive itself.
    std::weak_ptr<services::review_operation> request, launch;
    // The operation is returned unfinished, so the task has to wait for it. Once this function
    // returns, the caller's pointer is the sole owner.
    std::shared_ptr<const services::review_operation> request_review_flow() override {
      auto op = std::make_shared<services::review_operation>();
      request = op;
      return op;
    }
    std::shared_ptr<const services::review_operation> launch_review_flow(const services::review_info&) override {
      auto op = std::make_shared<services::review_operation>();
      launch = op;
      return op;
    }
  };
  menu_world m("survey_hold");
  letting_go_store store;
  m.w().set_service<services::review_manager>(&store);
  m.store_progress({}, {1, 2});
  ASSERT_TRUE(m.load("menu"));
  m.w().find_path(second_panel)->set_active(true);
  m.call("ikerude", "fun");
  m.rt.frames(2);
  // The store holds nothing, so an operation still alive after two frames is held by the waiting
  // task.
  ASSERT_FALSE(store.request.expired());
  // The pointer from lock() lives until the end of this statement, so the test takes no lasting
  // share in the operation.
  store.request.lock()->complete(services::review_no_error, {7});
  m.rt.frames(2);
  ASSERT_FALSE(store.launch.expired());
  EXPECT_FALSE(store.request.expired()) << "the task still holds its request";
  // Failing the launch ends the task, which must release both operations and hide the second
  // panel.
  store.launch.lock()->complete(services::review_store_not_found);
  m.rt.frames(2);
  EXPECT_TRUE(store.request.expired());
  EXPECT_TRUE(store.launch.expired());
  EXPECT_FALSE(m.shown(second_panel));
  // The local store goes out of scope before the world does, so the world's own service is put
  // back first.
  m.w().set_service<services::review_manager>(&m.review);
}

}  // namespace
