// The advertising object across scene loads: one start-up of the network,
// one live object, one banner; the interstitial buttons; a failed start-up.
#include <gtest/gtest.h>

#include "ads_world.h"
#include "game/ads/ads_bootstrap.h"
#include "game/ads/ad_buttons.h"

namespace {

using ads_test::ads_world;

// The comparison gives a bool that adds 0 or 1, so the result is the number of live objects with
// exactly this name. A second "AD" left behind by a scene load would make it 2.
std::size_t live_named(engine::world& w, const std::string& name) {
  std::size_t n = 0;
  for (engine::object* o : w.live_objects()) n += o->name() == name;
  return n;
}

TEST(advertising_object, the_network_starts_once_and_one_banner_stays_through_menu_and_stage) {
  ads_world m("ads_once");
  ASSERT_TRUE(m.load("saisyo"));
  m.rt.seconds(0.6);
  ASSERT_EQ(m.network->visible_banners().size(), 1u);
  // A copy taken before the reloads. The same id and size afterwards mean that the banner itself
  // was kept, not taken down and replaced by a similar one.
  const auto banner = m.network->visible_banners().front();
  EXPECT_EQ(banner.position, services::ad_position::bottom);
  // With the load above this makes four scene loads, going from menu to stage and back, and
  // returning to a scene already visited.
  for (const char* scene : {"stage1", "saisyo", "stage1"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(m.load(scene));
    m.rt.seconds(0.6);
    EXPECT_EQ(live_named(m.w(), "AD"), 1u);
    ASSERT_EQ(m.network->visible_banners().size(), 1u);
    EXPECT_EQ(m.network->visible_banners().front().id, banner.id);
    EXPECT_EQ(m.network->visible_banners().front().size, banner.size);
    // The buttons of the new scene reach the persistent rewarded ad.
    EXPECT_EQ(m.label_of("reward_button"), "Watch");
  }
  // One snapshot serves all the counts below. Reading the log also empties it, as the exact
  // comparisons in the other tests rely on, so a separate call for each text would find nothing
  // after the first.
  const auto log = m.lines_with("");
  const auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
  EXPECT_EQ(count("Google Mobile Ads 初期化中..."), 1);
  EXPECT_EQ(count("Google Mobile Ads の初期化が完了しました。"), 1);
  EXPECT_EQ(count("アダプター pelmo.house の状態: Ready"), 1);
  EXPECT_EQ(count("バナー広告ビューを作成しています。"), 1);
  EXPECT_EQ(count("リワード広告を読み込んでいます。"), 2);  // REWARD and REWARD2, once each
  // Compared as text because the flag has more states than true and false: after a failed start-up
  // it reads "unset", as the next test checks.
  EXPECT_EQ(pelmo::AD::_isInitialized.to_field_text(), "true");
  EXPECT_FLOAT_EQ(m.network->application_volume(), 0.2f);
  EXPECT_TRUE(m.network->events_on_main_thread());
}

TEST(advertising_object, a_failed_start_up_is_logged_left_unset_and_not_tried_again) {
  services::house_ad_settings s = ads_test::headless_settings();
  // The outcome has to be set before the world is built, since the settings are handed to its
  // constructor.
  s.initialise_succeeds = false;
  ads_world m("ads_init_fail", "en", s);
  ASSERT_TRUE(m.load("saisyo"));
  m.rt.seconds(0.6);
  // The second scene gives the start-up another chance to run. The exact two-line list below would
  // grow if it did.
  ASSERT_TRUE(m.load("stage1"));
  m.rt.seconds(0.6);
  EXPECT_EQ(m.lines_with("Google Mobile Ads"),
            (std::vector<std::string>{"Google Mobile Ads 初期化中...", "Google Mobile Ads の初期化に失敗しました。"}));
  EXPECT_EQ(pelmo::AD::_isInitialized.to_field_text(), "unset");
  EXPECT_FALSE(pelmo::REWARD::rewardnow);  // loads do not wait for the start-up
}

TEST(interstitial, every_interstitial_button_shows_it_and_a_closed_one_loads_the_next) {
  for (const char* button : {"inter_button", "inter_button2"}) {
    SCOPED_TRACE(button);
    // A fresh world for each button, so the second one does not depend on the ad state the first
    // one left.
    ads_world m("ads_inter");
    ASSERT_TRUE(m.load("saisyo"));
    m.rt.seconds(0.6);
    const auto coins = pelmo::coin_balance::money;
    m.tap(button);
    m.rt.frames(1);
    ASSERT_TRUE(m.network->shown_ad());
    EXPECT_EQ(m.network->shown_ad()->unit, services::interstitial_unit_id);
    ASSERT_TRUE(m.network->finish_shown());
    EXPECT_EQ(pelmo::coin_balance::money, coins);  // it grants nothing
    // The result is dropped on purpose: the call empties the log, so the comparison below sees
    // only what the early press writes.
    m.lines_with("");
    // Only one frame follows the closing, too little for the next load to end, so this press must
    // find no ad. After the further half second below, the same button works again.
    m.tap(button);  // before the next has loaded
    m.rt.frames(1);
    EXPECT_FALSE(m.network->shown_ad());
    EXPECT_EQ(m.lines_with("インタースティシャル広告"),
              std::vector<std::string>{"インタースティシャル広告はまだ準備できていません。"});
    m.rt.seconds(0.5);
    m.tap(button);
    m.rt.frames(1);
    EXPECT_TRUE(m.network->shown_ad());
  }
}

TEST(interstitial, a_load_error_is_logged_and_ends_the_supply) {
  ads_world m("ads_inter_error");
  // Scripted before the scene loads, because the first load request goes out when the scene
  // starts.
  m.network->script_load(services::interstitial_unit_id, services::load_outcome::error("Network error."));
  ASSERT_TRUE(m.load("stage1"));
  // Long enough for a retry to show itself: another attempt would add a second "読み込んでいます" line and
  // break the exact list.
  m.rt.seconds(2.0);
  EXPECT_EQ(m.lines_with("インタースティシャル広告"),
            (std::vector<std::string>{"インタースティシャル広告を読み込んでいます。",
                                      "インタースティシャル広告の読み込みに失敗しました: Network error."}));
}

TEST(ad_buttons, a_stage_binds_only_its_own_buttons) {
  ads_world m("ads_stage_buttons");
  ASSERT_TRUE(m.load("stage1"));
  auto* gui = m.w().first<pelmo::AD_GUI>();
  ASSERT_NE(gui, nullptr);
  EXPECT_TRUE(gui->button && gui->button2 && gui->jyunbi);
  // The negated "or" holds only if all three pointers are null. The empty error list below adds
  // that not finding these buttons in a stage is normal and is not reported.
  EXPECT_FALSE(gui->button3 || gui->button4 || gui->jyunbi2);
  EXPECT_EQ(m.errors(), std::vector<std::string>{});
}

}  // namespace
