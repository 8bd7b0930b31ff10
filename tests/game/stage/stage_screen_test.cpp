// The stage screen controller and its prize panel, on a screen without a
// machine (tests/fixtures/templates/gui_screen.json).
#include <gtest/gtest.h>

#include "../game_world.h"
#include "engine/audio/audio_device.h"
#include "game/data/stage_data_holder.h"
#include "game/stage/stage_screen.h"

namespace {

using game_test::game_world;

// A missing object gives a marked text instead of a crash, so the failed comparison prints the
// path that wasn't found. An object that is found must carry a text_label.
std::string label_text(engine::world& w, const char* path) {
  engine::object* o = w.find_path(path);
  if (!o) return "<missing " + std::string(path) + ">";
  return o->get<engine::ui::text_label>()->text();
}

// True only if the object and all its parents are active. A missing object counts as not active,
// so a false answer alone doesn't prove that the object exists.
bool active(engine::world& w, const char* path) {
  engine::object* o = w.find_path(path);
  return o && o->active_in_hierarchy();
}

TEST(gui, a_play_costs_100_coins_or_opens_the_shop) {
  struct play_case {
    std::int64_t before;
    std::int64_t after;
    bool start_panel_left;
    bool shop_open;
  };
  // The price is 100: exactly 100 is enough and leaves 0, while 99 is one short, so the balance
  // stays, the start panel remains and the shop opens. 1500 shows an ordinary payment, leaving
  // 1400.
  const play_case cases[] = {{100, 0, false, false}, {99, 99, true, true}, {1500, 1400, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    game_world g("gui_play");
    ASSERT_TRUE(g.load("gui_stage1"));
    // The balance is static and outlives each world, so every case sets its own.
    pelmo::coin_balance::money = c.before;
    auto& audio = g.parts->audio();
    audio.clear_record();
    g.w().call_operation(nullptr, "gui", "kesi");
    EXPECT_EQ(pelmo::coin_balance::money, c.after);
    // The payment must reach the store within the same call, as no frame has run since. The 99 of
    // the refused play is found there too.
    EXPECT_EQ(g.store.get_text("MONEY", "?"), std::to_string(c.after));
    EXPECT_EQ(active(g.w(), "stage/Canvas/first"), c.start_panel_left);
    EXPECT_EQ(active(g.w(), "stage/Canvas/shop"), c.shop_open);
    EXPECT_EQ(audio.last_played(), c.shop_open ? "button" : "play");
  }
}

TEST(gui, english_texts_and_sprites_on_a_non_japanese_system) {
  // Any language other than Japanese gets the English texts, so French serves as the example here.
  game_world g("gui_en", "fr");
  ASSERT_TRUE(g.load("gui_stage4"));
  pelmo::coin_balance::money = 1500;
  // The coin label takes up a balance that was set from outside only when a frame runs.
  g.rt.frames(1);
  engine::world& w = g.w();
  EXPECT_EQ(label_text(w, "stage/Canvas/coins"), "Coin:1500");
  EXPECT_EQ(label_text(w, "stage/Canvas/labels/label0"), "1Play 100 coin");
  EXPECT_EQ(label_text(w, "stage/Canvas/labels/label9"), "Coin   500");
  EXPECT_EQ(label_text(w, "stage/Canvas/labels/label16"), "Buy");
  // This label is empty in English but has a text in Japanese, so the empty string is the expected
  // result and not a text left out.
  EXPECT_EQ(label_text(w, "stage/Canvas/labels/label21"), "");
  EXPECT_EQ(label_text(w, "stage/Canvas/labels/label25"), "\uFF04 7.99");
  auto* img8 = w.find_path("stage/Canvas/images/image8")->get<engine::ui::image>();
  // The sprite depends on both stage and language: stage 4 in English ends in ao_en, and stage 5
  // in Japanese, in the next test, in ki_jp.
  EXPECT_EQ(img8->sprite().to_field_text(), "atlas:ui_kaihou_ao_en");
}

TEST(gui, japanese_texts_and_the_stage_badge) {
  game_world g("gui_ja", "ja");
  ASSERT_TRUE(g.load("gui_stage5"));
  pelmo::coin_balance::money = 1500;
  g.rt.frames(1);
  engine::world& w = g.w();
  EXPECT_EQ(label_text(w, "stage/Canvas/coins"), "コイン:1500");
  EXPECT_EQ(label_text(w, "stage/Canvas/labels/label0"), "1Play 100コイン");
  EXPECT_EQ(label_text(w, "stage/Canvas/labels/label18"), "広告視聴で\u3000\u3000\u3000\u3000\u3000GET!!");
  EXPECT_EQ(label_text(w, "stage/Canvas/labels/label21"), "\u3000\u3000\u3000\u3000\u3000無料コイン");
  auto* img8 = w.find_path("stage/Canvas/images/image8")->get<engine::ui::image>();
  EXPECT_EQ(img8->sprite().to_field_text(), "atlas:ui_kaihou_ki_jp");
  auto* img0 = w.find_path("stage/Canvas/images/image0")->get<engine::ui::image>();
  EXPECT_EQ(img0->sprite().to_field_text(), "atlas:cam_ops_jp");
}

TEST(gui, only_this_stages_own_object_is_shown) {
  game_world g("gui_boss");
  ASSERT_TRUE(g.load("gui_stage3"));
  // Looks at all nine, so that a second object shown beside the third would be noticed.
  for (int s = 1; s <= 9; ++s) {
    const std::string path = "stage/bosses/boss" + std::to_string(s);
    EXPECT_EQ(active(g.w(), path.c_str()), s == 3) << s;
  }
}

TEST(gui, panels_open_and_close) {
  game_world g("gui_panels");
  ASSERT_TRUE(g.load("gui_stage1"));
  engine::world& w = g.w();
  EXPECT_TRUE(active(w, "stage/Canvas/first"));
  EXPECT_FALSE(active(w, "stage/Canvas/keihin"));
  w.call_operation(nullptr, "gui", "kei");
  EXPECT_TRUE(active(w, "stage/Canvas/keihin"));
  w.call_operation(nullptr, "gui", "tuika");  // the prize panel is open: no shop
  EXPECT_FALSE(active(w, "stage/Canvas/shop"));
  // tuika is refused while keihin is open, so the prize panel has to be closed before the same
  // operation can open the shop.
  w.call_operation(nullptr, "gui", "keitoji");
  w.call_operation(nullptr, "gui", "tuika");
  EXPECT_TRUE(active(w, "stage/Canvas/shop"));
  w.call_operation(nullptr, "gui", "maji");
  EXPECT_TRUE(active(w, "stage/Canvas/honto"));
  w.call_operation(nullptr, "gui", "yameta");
  EXPECT_FALSE(active(w, "stage/Canvas/honto"));
  w.call_operation(nullptr, "gui", "yameru");
  // yameru only requests the change of scene. No frame runs afterwards, so the request is still
  // pending and the world is still the old one.
  EXPECT_TRUE(w.scene_load_pending());
}

TEST(gui, coin_packs_add_and_store_at_once) {
  game_world g("gui_packs");
  ASSERT_TRUE(g.load("gui_stage1"));
  // The second number is the balance after the operation, starting from 1500: the packs add 500,
  // 1200, 3300 and 7500 coins, and makemoney adds 200.
  const std::pair<const char*, std::int64_t> packs[] = {
      {"kakin1", 2000}, {"kakin2", 2700}, {"kakin3", 4800}, {"kakin4", 9000}, {"makemoney", 1700}};
  for (auto [op, after] : packs) {
    // All the operations run in one world, so the balance is put back each time to keep the sums
    // from adding up.
    pelmo::coin_balance::money = 1500;
    g.w().call_operation(nullptr, "gui", op);
    EXPECT_EQ(pelmo::coin_balance::money, after) << op;
    EXPECT_EQ(g.store.get_text("MONEY", "?"), std::to_string(after)) << op;
  }
}

// In the game's own stage, before paying: the start panel leaves the top
// bar to the player's finger (prizes, coins, and the way back without
// paying), and the machine holds still until the Start button is pressed.
TEST(gui, before_a_play_is_paid_the_top_bar_answers_and_the_machine_waits) {
  struct bar_case {
    const char* button;
    const char* opens;
  };
  const bar_case cases[] = {{"prizes_button", "keihin"}, {"shop_button", "shop"}, {"menu_button", "honto"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    game_world g("gui_unpaid", "en", engine::testing::game_paths());
    ASSERT_TRUE(g.load("stage1"));
    pelmo::coin_balance::money = 1500;
    const auto* screen = g.w().first<pelmo::gui>();
    EXPECT_TRUE(active(g.w(), "Canvas/first"));
    // Taps the button itself instead of calling the operation by name, so that a panel lying over
    // the top bar and swallowing the touch would fail the test.
    ASSERT_TRUE(g.tap(c.button));
    EXPECT_TRUE(active(g.w(), (std::string("Canvas/") + c.opens).c_str()));
    EXPECT_TRUE(active(g.w(), "Canvas/first"));  // still not paid
    EXPECT_FALSE(screen->paid());
    EXPECT_EQ(pelmo::coin_balance::money, 1500);
  }
  game_world g("gui_paying", "en", engine::testing::game_paths());
  ASSERT_TRUE(g.load("stage1"));
  pelmo::coin_balance::money = 1500;
  const glm::vec3 rest = g.w().find_path("machine/pusher")->world_position();
  g.rt.seconds(2);
  // Two seconds without a payment must not move the pusher at all, hence the exact comparison.
  // After the payment one second is enough for it to leave this position.
  EXPECT_EQ(g.w().find_path("machine/pusher")->world_position(), rest);
  ASSERT_TRUE(g.tap("start_button"));
  EXPECT_TRUE(g.w().first<pelmo::gui>()->paid());
  EXPECT_EQ(pelmo::coin_balance::money, 1400);
  g.rt.seconds(1);
  EXPECT_NE(g.w().find_path("machine/pusher")->world_position(), rest);
}

TEST(gui, the_prize_panel_steps_through_the_stage_list_and_wraps) {
  game_world g("gui_panel", "ja");
  ASSERT_TRUE(g.load("gui_stage5"));
  engine::world& w = g.w();
  auto* holder = w.first<pelmo::ransu>();
  EXPECT_EQ(holder->ransuu, 1);
  EXPECT_EQ(label_text(w, "stage/Canvas/keihin/name"), "キャラメルチョコ");  // prize 25
  // ransuu counts from 1, and twelve steps have to end on the slot where they began, with the same
  // prize on show.
  for (int i = 0; i < 12; ++i) w.call_operation(nullptr, "gui", "koukan");
  EXPECT_EQ(holder->ransuu, 1);
  EXPECT_EQ(label_text(w, "stage/Canvas/keihin/name"), "キャラメルチョコ");
}

TEST(gui, the_prize_panel_shows_name_price_count_and_picture) {
  game_world g("gui_counts", "ja");
  // Prize 49 (slot 7 of stage 1) caught and sold; prize 1 never caught.
  std::string a;
  // One number for each prize, separated by commas and placed by prize number. 0 means caught
  // before but none left, -1 never caught; the panel has to tell these two apart.
  for (int i = 0; i < 200; ++i) a += (i == 49 ? "0," : "-1,");
  // Stored before the scene is loaded, because the holder gets its counts from the store when it
  // starts.
  g.store.set_text("A", a);
  g.store.set_text("L", "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,");
  ASSERT_TRUE(g.load("gui_stage1"));
  engine::world& w = g.w();
  auto* picture = w.find_path("stage/Canvas/keihin/picture")->get<engine::ui::image>();
  EXPECT_EQ(label_text(w, "stage/Canvas/keihin/owned"), "(未所有)");
  EXPECT_EQ(picture->sprite().to_field_text(), "atlas:hatena");
  // The panel opens on slot 1, so six steps lead to slot 7.
  for (int i = 0; i < 6; ++i) w.call_operation(nullptr, "gui", "koukan");
  EXPECT_EQ(label_text(w, "stage/Canvas/keihin/name"), "ミルクダイスキャラメル");
  EXPECT_EQ(label_text(w, "stage/Canvas/keihin/price"), "景品相場 30コイン");
  EXPECT_EQ(label_text(w, "stage/Canvas/keihin/owned"), "(所有済み \u00D70)");
  EXPECT_EQ(picture->sprite().to_field_text(), "atlas:49");
  // A catch of the prize on show updates it at once.
  w.first<pelmo::ransu>()->gomi[49] = 3;
  // Refreshes the slot on show without stepping on, so the new count of 3 appears for the same
  // prize. Changing gomi directly stands in for a catch by the tray.
  w.call_operation(nullptr, "gui", "keihin_koukan");
  EXPECT_EQ(label_text(w, "stage/Canvas/keihin/owned"), "(所有済み \u00D73)");
}

}  // namespace
