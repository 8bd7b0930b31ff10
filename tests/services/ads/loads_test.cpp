// Initialisation and loads: when they complete, with what, and for whom.
#include "ads_world.h"

namespace {

using ads_test::ads_world;
using services::load_outcome;

// Every test starts with a network on the world's usual settings; a test that needs others calls
// make_network() again with its own.
class loads : public ads_world {
 protected:
  void SetUp() override { make_network(); }
};

TEST_F(loads, complete_after_the_delay_in_game_time) {
  load_rewarded();
  // The two waits bracket the delay: nothing may come by 0.45 s, and the load must be done by 0.51
  // s.
  rt.seconds(0.45);
  EXPECT_EQ(completions, 0);
  rt.seconds(0.06);
  ASSERT_EQ(completions, 1);
  ASSERT_TRUE(rewarded);
  EXPECT_FALSE(load_error);
  EXPECT_TRUE(rewarded->can_show());
  EXPECT_EQ(rewarded->response()->ad_unit, services::rewarded_unit_id);

  // Game time, not the wall: at double speed half the real time will do;
  // with time stopped nothing comes.
  w.set_time_scale(2.0f);
  load_rewarded();
  // A frame is a sixtieth of a second, so at double speed 14 frames are about 0.47 s of game time,
  // still short of the delay, and 16 frames are about 0.53 s, just past it.
  rt.frames(14);
  EXPECT_EQ(completions, 1);
  rt.frames(2);
  EXPECT_EQ(completions, 2);
  w.set_time_scale(0.0f);
  load_rewarded();
  // Ten real seconds, many times the delay, yet no game time passes.
  rt.frames(600);
  EXPECT_EQ(completions, 2);
}

TEST_F(loads, take_the_scripted_outcomes_in_order_then_the_default) {
  network->script_load(services::rewarded_unit_id, load_outcome::error("No fill"));
  network->script_load(services::rewarded_unit_id, load_outcome::ok());
  network->script_load(services::rewarded_unit_id, load_outcome::never());
  struct step {
    bool ad;
    std::string error;
    int completions;
  };
  // Each row is the state after one load. In the third, neither an ad nor an error comes and the
  // count stays at 2. The fourth finds the script used up and gets the default, an ad.
  const step expected[] = {{false, "No fill", 1}, {true, "", 2}, {false, "", 2}, {true, "", 3}};
  for (const step& e : expected) {
    // The ad and the error are cleared so that a load which never completes cannot pass on the
    // results of the step before. The count is not cleared: it runs on through all the steps.
    rewarded.reset();
    load_error.reset();
    load_rewarded();
    rt.seconds(0.6);
    EXPECT_EQ(completions, e.completions);
    EXPECT_EQ(bool(rewarded), e.ad);
    EXPECT_EQ(load_error ? load_error->message : "", e.error);
  }
  // The load told "none" is still waiting, for ever.
  rt.seconds(30);
  EXPECT_EQ(completions, 3);
}

TEST_F(loads, a_load_under_way_takes_an_outcome_scripted_after_it_was_asked_for) {
  load_rewarded();
  rt.seconds(0.2);
  // The load has been waiting for 0.2 s by now. That it still gets this error shows that the
  // outcome is picked when the load completes, not when it is asked for.
  network->script_load(services::rewarded_unit_id, load_outcome::error("Network error"));
  rt.seconds(0.4);
  ASSERT_TRUE(load_error);
  EXPECT_EQ(load_error->message, "Network error");
  EXPECT_FALSE(rewarded);
}

TEST_F(loads, each_unit_takes_its_own_script_then_its_setting_then_the_default) {
  services::house_ad_settings s = ads_test::scripted_settings();
  // The first unit has no setting of its own, so once its script is used up it falls to this
  // default. The second unit has a setting, which goes before the default.
  s.default_outcome = load_outcome::error("No fill");
  s.unit_outcomes[std::string(services::rewarded_second_unit_id)] = load_outcome::ok();
  make_network(s);
  network->script_load(services::rewarded_unit_id, load_outcome::ok());
  network->script_load(services::rewarded_second_unit_id, load_outcome::error("Network error"));
  struct step {
    std::string_view unit;
    std::string error;  // empty: an ad
  };
  // Each unit is loaded twice: the first load uses up its one scripted outcome, the second shows
  // what lies beneath it. For the second unit that is an error and then an ad, the reverse of the
  // first.
  const step steps[] = {{services::rewarded_unit_id, ""},
                        {services::rewarded_unit_id, "No fill"},
                        {services::rewarded_second_unit_id, "Network error"},
                        {services::rewarded_second_unit_id, ""}};
  for (const step& e : steps) {
    load_rewarded(e.unit);
    rt.seconds(0.6);
    EXPECT_EQ(bool(rewarded), e.error.empty()) << e.unit;
    EXPECT_EQ(load_error ? load_error->message : "", e.error) << e.unit;
  }
}

TEST_F(loads, initialisation_reports_the_adapters_or_nothing) {
  struct test_case {
    std::optional<bool> script;  // told while the start is under way
    bool succeeds;
  };
  // With no script the start succeeds by default. The other two rows force each result while the
  // start is already under way.
  for (const test_case c : {test_case{std::nullopt, true}, test_case{false, false}, test_case{true, true}}) {
    SCOPED_TRACE(c.succeeds);
    make_network();
    int calls = 0;
    std::optional<services::initialization_status> status;
    // An empty status is how a failed start is reported; the callback still runs, exactly once.
    network->initialize(requester.handle(), [&](std::optional<services::initialization_status> s) {
      ++calls;
      status = std::move(s);
    });
    rt.frames(2);
    if (c.script) network->script_initialisation(*c.script);
    EXPECT_EQ(calls, 0) << "never inside the call, and only after the delay";
    rt.seconds(0.5);
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(bool(status), c.succeeds);
    if (status) {
      ASSERT_EQ(status->adapters.size(), 1u);
      EXPECT_EQ(services::adapter_state_name(status->adapters.begin()->second.state), "Ready");
    }
  }
}

TEST_F(loads, nothing_runs_for_a_requester_that_is_gone) {
  // The load and the start are asked for while this object is alive, and it is destroyed before
  // either can complete. The inspector is then opened with a handle that is already dead, so both
  // orders are covered.
  engine::object& gone = w.create_object("gone");
  int calls = 0;
  network->load_rewarded(gone.handle(), services::rewarded_unit_id, {},
                         [&](auto, auto) { ++calls; });
  network->initialize(gone.handle(), [&](auto) { ++calls; });
  const engine::object_ref handle = gone.handle();
  w.destroy(gone);
  rt.frames(1);
  ASSERT_FALSE(handle);
  network->open_ad_inspector(handle, [&](auto) { ++calls; });
  rt.seconds(1.0);
  EXPECT_EQ(calls, 0);
  // The dropped load still took its outcome: the next one gets the default.
  network->script_load(services::rewarded_unit_id, load_outcome::error("No fill"));
  // The wait after this load matters: it gives the load time to come due and use up the "No fill".
  // The live requester's load that follows then gets the default outcome, an ad.
  network->load_rewarded(handle, services::rewarded_unit_id, {}, [](auto, auto) {});
  rt.seconds(0.6);
  load_rewarded();
  rt.seconds(0.6);
  EXPECT_TRUE(rewarded);
}

TEST_F(loads, a_handler_that_throws_is_logged_and_the_frame_goes_on) {
  network->load_rewarded(requester.handle(), services::rewarded_unit_id, {},
                         [](auto, auto) { throw std::runtime_error("broken"); });
  // This load is asked for right after the one whose handler throws and comes due along with it,
  // so its ad arriving shows that the exception did not stop the handlers after it.
  load_rewarded();
  // Empties the log, so that the single line counted below can only come from the wait.
  engine::take_log_lines();
  rt.seconds(0.6);
  EXPECT_TRUE(rewarded);
  const auto lines = engine::take_log_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "ads: a handler failed: broken");
}

TEST(load_outcome_words, parse_and_read_back) {
  struct test_case {
    std::string_view text;
    std::optional<load_outcome> parsed;
  };
  // One space ends the word "error" and all that follows is the message, kept as it is: "error
  // two  spaces" gives a message that begins with a space. An error without a message is refused,
  // with or without the space, and capitals matter.
  const test_case cases[] = {
      {"ok", load_outcome::ok()},
      {"none", load_outcome::never()},
      {"error No fill", load_outcome::error("No fill")},
      {"error  two  spaces", load_outcome::error(" two  spaces")},
      {"error", std::nullopt},
      {"error ", std::nullopt},
      {"OK", std::nullopt},
      {"", std::nullopt},
  };
  for (const test_case& c : cases) {
    EXPECT_EQ(services::parse_load_outcome(c.text), c.parsed) << c.text;
    // Whatever parses must be described by the very same text, extra spaces included.
    if (c.parsed) {
      EXPECT_EQ(services::describe(*c.parsed), c.text);
    }
  }
}

}  // namespace
