// The menu controller's start-up, panels and coin grants, on the fixture
// menu (tests/fixtures/templates/menu_screen.json).
#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "game/menu/menu_screen.h"
#include "menu_world.h"

namespace {

using menu_test::menu_world;

TEST(ikerude, the_balance_is_loaded_at_start_up_and_a_first_run_stores_1500_before_the_first_frame) {
  struct balance_case {
    const char* stored;  // nullptr: absent
    float balance;
    const char* after;   // "MONEY" after the first frame
    const char* label;
  };
  // Text that is no number, empty or letters, counts like an absent key: the balance becomes 1500
  // and replaces the stored text. A number in exponent form is read as one, so 1.234568E+07 gives
  // 12345680; it stays stored in that form, while the label writes out its digits.
  const balance_case cases[] = {{nullptr, 1500, "1500", "Coin:1500"},
                                {"2750", 2750, "2750", "Coin:2750"},
                                {"1.234568E+07", 12345680, "1.234568E+07", "Coin:12345680"},
                                {"", 1500, "1500", "Coin:1500"},
                                {"lots", 1500, "1500", "Coin:1500"}};
  // Each case needs a new world, because the balance is read while the menu loads and the stored
  // text has to be in place before that.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    menu_world m("menu_balance");
    if (c.stored) m.store.set_text("MONEY", c.stored);
    ASSERT_TRUE(m.load("menu"));
    EXPECT_EQ(pelmo::ikerude::money, c.balance);
    EXPECT_EQ(m.store.get_text("MONEY", "<absent>"), c.after);
    EXPECT_EQ(m.text("menu/Canvas/coins"), c.label);
  }
}

TEST(ikerude, at_rest_after_start_up_every_panel_is_hidden) {
  menu_world m("menu_rest");
  ASSERT_TRUE(m.load("menu"));
  for (const char* panel : {"dai", "kakin", "option", "motimono", "bonus", "porisi", "rate", "rate2"})
    EXPECT_FALSE(m.shown(std::string("menu/Canvas/") + panel)) << panel;
  EXPECT_EQ(m.w().platform().target_frame_rate, 60);
}

TEST(ikerude, panel_buttons_show_and_hide_their_panels) {
  struct panel_case {
    const char* op;
    const char* panel;
    bool shown;
    bool sound;
  };
  // The rows share one world and run in this order: each closing row follows the row that opened
  // its panel, so it starts from a shown panel and proves a change.
  const panel_case cases[] = {
      {"shopopen", "kakin", true, true},     {"shopclose", "kakin", false, false},
      {"optiopen", "option", true, false},   {"opticlose", "option", false, false},
      {"ophira", "option", true, true},      {"optoji", "option", false, false},
      {"coleopen", "motimono", true, true},  {"coleclose", "motimono", false, false},
      {"daiopen", "dai", true, true},        {"daiclose", "dai", false, false},
      {"porihira", "porisi", true, true},    {"poritoji", "porisi", false, false},
      {"boopen", "bonus", true, false},      {"boclose2", "bonus", false, false},
  };
  menu_world m("menu_panels");
  ASSERT_TRUE(m.load("menu"));
  auto& audio = m.parts->audio();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    audio.clear_record();
    // The second call must leave the panel as the first did but plays the sound again, hence 2
    // sounds for a sounding row.
    for (int twice = 0; twice < 2; ++twice) m.call("ikerude", c.op);  // idempotent
    EXPECT_EQ(m.shown(std::string("menu/Canvas/") + c.panel), c.shown);
    EXPECT_EQ(audio.total_played(), c.sound ? 2 : 0);
  }
  EXPECT_EQ(pelmo::ikerude::money, 1500);  // boclose2 pays nothing
}

TEST(ikerude, coin_grants_add_their_coins_and_store_at_once) {
  const std::pair<const char*, float> grants[] = {{"pluscoin", 500}, {"plus", 200},    {"plus2", 500},
                                                  {"kakin1", 500},   {"kakin2", 1200}, {"kakin3", 3300},
                                                  {"kakin4", 7500},  {"boclose", 500}};
  menu_world m("menu_grants");
  ASSERT_TRUE(m.load("menu"));
  for (auto [op, coins] : grants) {
    SCOPED_TRACE(op);
    // Set back before each grant so that the sums do not build up: kakin3 gives 1000 + 3300 =
    // 4300. No frame runs between the call and the two reads, so the operation itself must have
    // stored the sum.
    pelmo::ikerude::money = 1000;
    m.call("ikerude", op);
    EXPECT_EQ(pelmo::ikerude::money, 1000 + coins);
    EXPECT_EQ(m.store.get_text("MONEY", "?"), std::to_string(static_cast<int>(1000 + coins)));
  }
}

TEST(ikerude, closing_the_bonus_panel_pays_the_bonus_once) {
  menu_world m("menu_bonus");
  ASSERT_TRUE(m.load("menu"));
  m.call("ikerude", "boopen");
  m.call("ikerude", "boclose");
  EXPECT_FALSE(m.shown("menu/Canvas/bonus"));
  // A first run starts at 1500, and boclose adds its 500 while it hides the panel.
  EXPECT_EQ(pelmo::ikerude::money, 2000);
  EXPECT_EQ(m.store.get_text("MONEY", "?"), "2000");
}

TEST(ikerude, the_coin_label_follows_the_balance_every_frame) {
  menu_world m("menu_coins", "ja");
  ASSERT_TRUE(m.load("menu"));
  EXPECT_EQ(m.text("menu/Canvas/coins"), "コイン:1500");
  // No operation is called here, so only the next frame can bring the new balance to the label.
  // 9999999 is below 2^24 (16777216), so a float holds it exactly.
  pelmo::ikerude::money = 9999999;
  m.rt.frames(1);
  EXPECT_EQ(m.text("menu/Canvas/coins"), "コイン:9999999");
}

}  // namespace
