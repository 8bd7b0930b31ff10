// Showing full-screen ads: the order of their events, the reward, and the
// game letting go of an ad while it runs.
#include "ads_world.h"

namespace {

using ads_test::ads_world;
using strings = std::vector<std::string>;

// Shows run against the world's usual settings, where an ad stays up until the test finishes or
// closes it.
class showing : public ads_world {
 protected:
  void SetUp() override { make_network(); }
};

TEST_F(showing, finish_opens_then_rewards_then_closes) {
  ready_rewarded();
  show_rewarded();
  EXPECT_TRUE(journal.empty()) << "nothing runs inside show()";
  // The ad is spent as soon as show() is called, before it has opened.
  EXPECT_FALSE(rewarded->can_show());
  rt.frames(1);
  EXPECT_EQ(journal, (strings{"opened", "impression", "paid 0 USD"}));
  rt.seconds(30);
  EXPECT_EQ(journal.size(), 3u) << "headless, a shown ad waits for the script";
  // The reward and the closing run inside this call, in that order, with no frame needed in
  // between.
  ASSERT_TRUE(network->finish_shown());
  EXPECT_EQ(journal, (strings{"opened", "impression", "paid 0 USD", "reward 1 coins", "closed"}));
  EXPECT_FALSE(network->shown_ad());
  EXPECT_FALSE(network->finish_shown());
}

TEST_F(showing, finish_right_after_show_still_opens_first) {
  ready_rewarded();
  show_rewarded();
  // No frame has passed since show(), so the ad has not opened yet. Finishing it has to run the
  // opening events first, or the game would see a reward from an ad that never opened.
  ASSERT_TRUE(network->finish_shown());
  EXPECT_EQ(journal, (strings{"opened", "impression", "paid 0 USD", "reward 1 coins", "closed"}));
}

TEST_F(showing, closing_early_grants_nothing) {
  ready_rewarded();
  show_rewarded();
  rt.frames(1);
  ASSERT_TRUE(network->close_shown());
  // One more frame gives a late reward the chance to turn up, which would be wrong here.
  rt.frames(1);
  EXPECT_EQ(journal, (strings{"opened", "impression", "paid 0 USD", "closed"}));
}

TEST_F(showing, a_scripted_failure_replaces_the_opening) {
  ready_rewarded();
  show_rewarded();
  // The failure is scripted after show() but before the frame that opens the ad, so it is looked
  // up at the opening. It takes the place of all three opening events.
  network->script_show_failure("Ad failed to show");
  rt.frames(1);
  EXPECT_EQ(journal, (strings{"failed Ad failed to show"}));
  EXPECT_FALSE(network->shown_ad());
  EXPECT_FALSE(network->finish_shown());
  // Only the next opening fails.
  load_rewarded();
  rt.seconds(0.6);
  record_events(*rewarded);
  show_rewarded();
  network->finish_shown();
  EXPECT_EQ(journal.back(), "closed");
}

TEST_F(showing, an_ad_shows_once_and_one_at_a_time) {
  ready_rewarded();
  // load_rewarded() replaces the fixture's ad, so the first one has to be held here to stay alive.
  auto first = rewarded;
  load_rewarded();
  rt.seconds(0.6);
  auto second = rewarded;
  record_events(*second);
  show_rewarded();  // the second
  rt.frames(1);
  // Drops the second ad's opening events, leaving only what the two refused calls report.
  journal.clear();
  first->show([](const services::reward&) {});   // while the second is up
  second->show([](const services::reward&) {});  // again
  EXPECT_TRUE(journal.empty());
  rt.frames(1);
  // Refusals, like openings, are reported in the next frame and not inside show(). They come in
  // the order of the calls, each with its own reason.
  EXPECT_EQ(journal, (strings{"failed Another full-screen ad is already showing.",
                              "failed The ad has already been shown."}));
  EXPECT_TRUE(network->shown_ad()) << "the ad on screen runs on undisturbed";
}

TEST_F(showing, an_interstitial_has_no_reward) {
  std::shared_ptr<services::interstitial_ad> inter;
  network->load_interstitial(requester.handle(), services::interstitial_unit_id, {},
                             [&](std::shared_ptr<services::interstitial_ad> ad, auto) { inter = ad; });
  rt.seconds(0.6);
  ASSERT_TRUE(inter);
  record_events(*inter);
  inter->show();
  rt.frames(1);
  ASSERT_TRUE(network->shown_ad());
  // The shown ad says itself whether it carries a reward; finishing one that does not goes
  // straight from the click to the closing.
  EXPECT_FALSE(network->shown_ad()->rewarded);
  network->click_shown();
  network->finish_shown();
  EXPECT_EQ(journal, (strings{"opened", "impression", "paid 0 USD", "clicked", "closed"}));
}

TEST_F(showing, the_countdown_rewards_by_itself_where_it_runs) {
  // These settings are built afresh instead of taken from the usual ones, so that the countdown
  // runs.
  services::house_ad_settings s;
  s.full_screen_seconds = 5.0;
  make_network(s);
  ready_rewarded();
  show_rewarded();
  rt.frames(1);
  ASSERT_TRUE(network->shown_ad());
  // The frame that opens the ad takes nothing off its countdown, so the full five seconds are
  // still left.
  EXPECT_NEAR(network->shown_ad()->seconds_left, 5.0, 1e-9);
  // Real time: the game's speed does not shorten an ad.
  w.set_time_scale(3.0f);
  // 299 frames of a sixtieth leave one frame's worth of the 5 seconds. Had the countdown followed
  // the tripled game speed, it would have ended after 100 frames.
  rt.frames(299);
  EXPECT_EQ(journal.size(), 3u);
  EXPECT_NEAR(network->shown_ad()->seconds_left, 1.0 / 60.0, 1e-6);
  rt.frames(1);
  EXPECT_EQ(journal.back(), "reward 1 coins");
  EXPECT_TRUE(network->shown_ad()->reward_earned);
  // A second past the end nothing more has happened: the countdown grants the reward but does not
  // close the ad.
  rt.frames(60);
  EXPECT_EQ(journal.back(), "reward 1 coins") << "the player closes it";
  network->close_shown();
  EXPECT_EQ(journal, (strings{"opened", "impression", "paid 0 USD", "reward 1 coins", "closed"}));
}

TEST_F(showing, the_closed_handler_may_drop_the_ad_and_load_the_next) {
  // What the game does: on closed, release the ad and ask for another.
  ready_rewarded();
  // The handler destroys and lets go of the ad whose event is running, so the network must not
  // need the ad again after the call.
  rewarded->events.full_screen_closed = [this] {
    journal.push_back("closed");
    rewarded->destroy();
    rewarded.reset();
    load_rewarded();
  };
  show_rewarded();
  network->finish_shown();
  EXPECT_EQ(journal.back(), "closed");
  // Empty even though the handler asked for another ad, since a load does not complete inside the
  // call that asks for it.
  EXPECT_FALSE(rewarded);
  rt.seconds(0.6);
  ASSERT_TRUE(rewarded);
  EXPECT_TRUE(rewarded->can_show());
}

TEST_F(showing, the_reward_handler_may_end_the_showing) {
  ready_rewarded();
  rewarded->show([this](const services::reward&) {
    journal.push_back("reward");
    // Destroying the ad from its own reward handler ends the showing there, so no "closed" may
    // follow the reward.
    rewarded->destroy();
    rewarded.reset();
  });
  network->finish_shown();
  EXPECT_EQ(journal, (strings{"opened", "impression", "paid 0 USD", "reward"}));
  EXPECT_FALSE(network->shown_ad());
}

TEST_F(showing, nothing_runs_once_the_requester_is_gone) {
  engine::object& gone = w.create_object("gone");
  std::shared_ptr<services::rewarded_ad> ad;
  network->load_rewarded(gone.handle(), services::rewarded_unit_id, {},
                         [&](std::shared_ptr<services::rewarded_ad> a, auto) { ad = a; });
  rt.seconds(0.6);
  ASSERT_TRUE(ad);
  record_events(*ad);
  // The test holds the ad itself, so the ad stays alive after its requester is destroyed. What
  // silences it is the lost requester, not the end of the object.
  ad->show([this](const services::reward&) { journal.push_back("reward"); });
  rt.frames(1);
  ASSERT_EQ(journal.size(), 3u);
  w.destroy(gone);
  rt.frames(1);
  EXPECT_FALSE(network->shown_ad()) << "an ad whose requester is gone leaves the screen";
  EXPECT_FALSE(network->finish_shown());
  EXPECT_EQ(journal.size(), 3u);
}

TEST_F(showing, an_ad_outlives_its_network_harmlessly) {
  ready_rewarded();
  // The world must let go of the network before it is freed, or the world would be left with a
  // system that no longer exists.
  w.remove_system(*network);
  network.reset();
  EXPECT_FALSE(rewarded->can_show());
  // The ad is still held here without its network. Showing and destroying it must do nothing: no
  // crash, and no failure event either.
  show_rewarded();
  rewarded->destroy();
  EXPECT_TRUE(journal.empty());
}

TEST_F(showing, destroy_ends_the_events) {
  ready_rewarded();
  show_rewarded();
  rt.frames(1);
  journal.clear();
  rewarded->destroy();
  EXPECT_FALSE(rewarded->response());
  // A frame passes before the checks, so a "closed" event put off until then would be caught.
  // Destroying a shown ad takes it off the screen without one.
  rt.frames(1);
  EXPECT_FALSE(network->shown_ad());
  EXPECT_TRUE(journal.empty());
}

}  // namespace
