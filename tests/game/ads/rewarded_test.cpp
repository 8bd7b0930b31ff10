// Rewarded ads from the real scenes' buttons: the fixed grants stored at
// once, the loading cover and label, early closes and failed loads.
#include <gtest/gtest.h>

#include "ads_world.h"
#include "game/ads/ad_buttons.h"
#include "game/data/balance_text.h"
#include "game/data/coin_balance.h"

namespace {

using ads_test::ads_world;

TEST(rewarded, a_watched_ad_grants_its_fixed_coins_stored_at_once_whatever_the_reported_amount) {
  struct grant_case {
    const char* scene;
    const char* button;
    float coins;
  };
  // The amount belongs to the button, not the scene: "reward_button" gives 200 in the menu and in
  // the stage, "reward_button2" gives 500.
  const grant_case cases[] = {{"saisyo", "reward_button", 200},
                              {"saisyo", "reward_button2", 500},
                              {"stage1", "reward_button", 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.button);
    services::house_ad_settings s = ads_test::headless_settings();
    // A reported amount that matches neither grant. It may appear in the log line, but a balance
    // of 1007.5 would mean it had been used.
    s.earned = {7.5, "gems"};  // the game grants its own amount
    ads_world m("rewarded_grant", "en", s);
    ASSERT_TRUE(m.load("saisyo"));
    // The stage is reached through the menu, so its button must work with the ad object that was
    // already alive before the stage loaded.
    if (std::string(c.scene) != "saisyo") {
      ASSERT_TRUE(m.load(c.scene));
    }
    m.rt.seconds(0.6);
    pelmo::coin_balance::money = 1000;
    m.tap(c.button);
    m.rt.frames(1);
    ASSERT_TRUE(m.network->finish_shown());
    EXPECT_EQ(pelmo::coin_balance::money, 1000 + c.coins);
    // Read straight after the ad ends, with no frame in between, so the grant must be stored in
    // the reward callback itself. For the 500 case the stored text is "1500".
    EXPECT_EQ(m.stored_money(), pelmo::write_balance_text(1000 + c.coins));
    EXPECT_EQ(m.lines_with("報酬が付与されました"),
              std::vector<std::string>{"リワード広告により報酬が付与されました: 7.5 gems"});
  }
}

TEST(rewarded, between_a_press_and_the_next_load_the_cover_and_loading_label_show_even_when_closed_early) {
  ads_world m("rewarded_cover");
  ASSERT_TRUE(m.load("saisyo"));
  EXPECT_TRUE(m.cover_shown("lock1"));
  EXPECT_EQ(m.label_of("reward_button"), "Ad\nLoading");
  // Half a second for the load, plus one refresh period because the cover and label change only
  // when the GUI next refreshes.
  m.rt.seconds(0.5 + pelmo::AD_GUI::refresh_seconds);
  EXPECT_FALSE(m.cover_shown("lock1"));
  EXPECT_EQ(m.label_of("reward_button"), "Watch");

  pelmo::coin_balance::money = 1000;
  // Empties the log of the first load's lines, so that the count of 1 below belongs to the load
  // started by closing the ad.
  m.lines_with("");
  m.tap("reward_button");
  m.rt.frames(1);
  m.rt.seconds(pelmo::AD_GUI::refresh_seconds);
  EXPECT_TRUE(m.cover_shown("lock1"));
  EXPECT_EQ(m.label_of("reward_button"), "Ad\nLoading");
  ASSERT_TRUE(m.network->close_shown());
  EXPECT_EQ(pelmo::coin_balance::money, 1000);  // closed before the end: nothing
  EXPECT_EQ(m.lines_with("リワード広告を読み込んでいます。").size(), 1u);
  // The new load is timed from the closing. After 0.4 seconds it is still running; the 0.1 below
  // brings it to 0.5, and the added refresh period lets the GUI show the result.
  m.rt.seconds(0.4);
  EXPECT_TRUE(m.cover_shown("lock1"));
  m.rt.seconds(0.1 + pelmo::AD_GUI::refresh_seconds);
  EXPECT_FALSE(m.cover_shown("lock1"));
  EXPECT_EQ(m.label_of("reward_button"), "Watch");
  // The second ad's state is its own.
  EXPECT_FALSE(m.cover_shown("lock2"));
}

TEST(rewarded, labels_follow_the_language) {
  ads_world m("rewarded_ja", "ja");
  ASSERT_TRUE(m.load("saisyo"));
  // Read before any time has passed, so it is still the loading label; the ready label follows
  // after the same wait as in the test above.
  EXPECT_EQ(m.label_of("reward_button2"), "広告\nロード中");
  m.rt.seconds(0.5 + pelmo::AD_GUI::refresh_seconds);
  EXPECT_EQ(m.label_of("reward_button2"), "視聴");
}

TEST(rewarded, a_first_load_that_fails_keeps_the_loading_state_and_presses_only_log_not_ready) {
  ads_world m("rewarded_failed");
  // Only the first ad's unit is scripted to fail. The second loads normally, which the "lock2"
  // check at the end relies on.
  m.network->script_load(services::rewarded_unit_id, services::load_outcome::error("No fill."));
  ASSERT_TRUE(m.load("saisyo"));
  m.rt.seconds(1.0);
  EXPECT_EQ(m.lines_with("リワード広告の読み込みに失敗しました"),
            std::vector<std::string>{"リワード広告の読み込みに失敗しました: No fill."});
  pelmo::coin_balance::money = 1000;
  // Two presses, a second apart. Had the first one started a load, the second would find an ad to
  // show or the log would hold a loading line; instead the same "not ready" line comes twice.
  for (int press = 0; press < 2; ++press) {
    m.tap("reward_button");
    m.rt.seconds(1.0);
  }
  EXPECT_FALSE(m.network->shown_ad());
  EXPECT_EQ(m.lines_with("リワード広告"), (std::vector<std::string>{"リワード広告はまだ準備できていません。",
                                                                   "リワード広告はまだ準備できていません。"}));
  EXPECT_TRUE(m.cover_shown("lock1"));
  EXPECT_EQ(m.label_of("reward_button"), "Ad\nLoading");
  EXPECT_EQ(pelmo::coin_balance::money, 1000);
  EXPECT_FALSE(m.cover_shown("lock2"));  // the second ad loaded on its own
}

TEST(rewarded, a_failure_to_show_is_logged_and_a_fresh_ad_loads) {
  ads_world m("rewarded_show_failure");
  ASSERT_TRUE(m.load("saisyo"));
  m.rt.seconds(0.6);
  // Set after the load has finished, so the ad is ready and fails only when it is shown. That
  // failure must lead to a new load, just as an early close does.
  m.network->script_show_failure("Ad expired.");
  m.tap("reward_button");
  m.rt.frames(1);
  EXPECT_EQ(m.lines_with("表示に失敗しました"),
            std::vector<std::string>{"リワード広告の全画面コンテンツの表示に失敗しました: Ad expired."});
  m.rt.seconds(0.6);
  EXPECT_FALSE(pelmo::REWARD::rewardnow);  // a fresh ad came
}

}  // namespace
