// The game's own menu scene, assets/scenes/saisyo.json: it loads, every one
// of its 91 localised labels and 4 title images shows what the tables give,
// and its buttons and sliders reach the menu's behaviours.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/data/menu_data_holder.h"
#include "game/data/game_settings.h"
#include "game/menu/menu_screen.h"
#include "game/menu/menu_texts.h"
#include "menu_world.h"

namespace {

using menu_test::menu_world;

// Each row builds a whole menu in one language and compares all its labels with the table the menu
// holds. The row's own label and text are then checked as literals. The German row expects English
// text and "_en" pictures.
TEST(saisyo, loads_with_every_label_and_title_image_in_each_language) {
  struct language_case {
    const char* language;
    const char* suffix;
    int label;
    const char* text;
  };
  const language_case cases[] = {
      {"en", "_en", 0, "Playing this"},
      {"en", "_en", 19, "Sell One"},
      {"en", "_en", 86, "\uFF04 0.99"},
      {"en", "_en", 90, ""},
      {"ja", "_jp", 39, "広告視聴で\u3000\u3000\u3000\u3000\u3000GET!!"},
      {"ja", "_jp", 90, "\u3000\u3000\u3000\u3000\u3000無料コイン"},
      {"de", "_en", 54, "Fun"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.language << " label " << c.label);
    menu_world m("saisyo_labels", c.language, engine::testing::game_paths());
    ASSERT_TRUE(m.load("saisyo"));
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // messages themselves.
    EXPECT_EQ(m.errors(), std::vector<std::string>{});
    const auto* menu = m.w().first<pelmo::ikerude>();
    ASSERT_EQ(menu->honyakuyou.size(), 91u);
    // Two slots wired to one label could still show the right text wherever their texts agree.
    // Collecting the owning objects catches that, as a shared label would leave fewer than 91.
    std::set<const engine::object*> distinct;
    for (int k = 0; k < pelmo::menu_label_count; ++k) {
      ASSERT_TRUE(menu->honyakuyou[k]) << k;
      // Inserted before the skip below, so the watch buttons' labels count towards the 91 even
      // though their text isn't compared.
      distinct.insert(&menu->honyakuyou[k]->owner());
      // The watch buttons' labels are the ad buttons' (AD_GUI): they show
      // whether the rewarded ads are ready.
      const std::string& path = menu->honyakuyou[k]->owner().parent()->name();
      if (path == "reward_button" || path == "reward_button2") continue;
      EXPECT_EQ(menu->honyakuyou[k]->text(), menu->honyaku[pelmo::menu_label_text(k)]) << k;
    }
    EXPECT_EQ(distinct.size(), 91u);
    // The loop compares the labels with the menu's own table, so a wrong table would pass it. This
    // literal pins the table's content too, for example label 90, empty in English and filled in
    // Japanese.
    EXPECT_EQ(menu->honyakuyou[c.label]->text(), c.text);
    const char* titles[] = {"op_title", "op_start", "op_opt", "op_cole"};
    // The language picks the ending of the picture's name: "op_title" with "_jp" gives
    // "atlas:op_title_jp".
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(menu->honyakuyou2[i]->sprite().to_field_text(), std::string("atlas:") + titles[i] + c.suffix);
  }
}

TEST(saisyo, keeps_the_data_holder_working) {
  menu_world m("saisyo_data", "en", engine::testing::game_paths());
  // Progress has to be stored before the scene loads, because the holder is checked straight after
  // loading. The index lomi[1] counts from zero and so means stage 2.
  m.store_progress({{199, 1}});
  ASSERT_TRUE(m.load("saisyo"));
  const auto* holder = m.w().first<pelmo::dosimo>();
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->lomi[1], 1);  // stage 2 opened by its caught lock
  EXPECT_TRUE(m.shown("Canvas/rate"));
}

TEST(saisyo, its_buttons_reach_the_menu) {
  menu_world m("saisyo_buttons", "en", engine::testing::game_paths());
  ASSERT_TRUE(m.load("saisyo"));
  auto& ui = m.parts->ui();
  ui.click("Canvas/start");
  EXPECT_TRUE(m.shown("Canvas/dai"));
  // One step back from the first stage reaches Stage9, so the strip wraps round at its end.
  ui.click("Canvas/dai/strip/main/previous");
  // The name is read after 0.55 seconds, to let the change of page finish first.
  m.rt.seconds(0.55);
  EXPECT_EQ(m.text("Canvas/dai/strip/main/name"), "Stage9");
  EXPECT_TRUE(m.shown("Canvas/dai/strip/main/cover"));
  ui.click("Canvas/dai/close");
  EXPECT_FALSE(m.shown("Canvas/dai"));

  ui.click("Canvas/top/add_coins");
  ui.click("Canvas/kakin/window/pack4/buy");
  EXPECT_EQ(pelmo::ikerude::money, 9000);
  // The bought coins must reach the store as well as the running total. The fallback "?" tells a
  // missing key from a wrong amount.
  EXPECT_EQ(m.store.get_text("MONEY", "?"), "9000");
  ui.click("Canvas/kakin/window/close");

  ui.click("Canvas/collection");
  ui.click("Canvas/motimono/strip/main/next");
  m.rt.seconds(0.55);
  EXPECT_EQ(m.text("Canvas/motimono/strip/main/page"), "2/11");
  ui.click("Canvas/motimono/close");

  ui.click("Canvas/options");
  ui.click("Canvas/option/window/reset");
  // The fallback of -1 lies outside the quality range, so a reset that stored nothing can't pass
  // for one that stored 2.
  EXPECT_EQ(m.store.get_float("TEST3", -1), 2);
  ui.click("Canvas/option/window/close");
  ui.click("Canvas/privacy");
  EXPECT_TRUE(m.shown("Canvas/porisi"));
  ui.click("Canvas/porisi/window/back");
  EXPECT_FALSE(m.shown("Canvas/porisi"));
}

TEST(saisyo, the_prize_interval_slider_runs_from_long_on_the_left_to_short_on_the_right) {
  menu_world m("saisyo_interval", "en", engine::testing::game_paths());
  ASSERT_TRUE(m.load("saisyo"));
  m.call("ikerude", "ophira");
  // The option panel is opened and given a frame before the slider's rectangle is read and
  // pressed.
  m.rt.frames(1);
  engine::object* slider = m.w().find_path("Canvas/option/window/interval");
  const engine::screen_rect r = engine::ui::screen_rect_of(*slider->get<engine::ui::rect_transform>());
  const float height = static_cast<float>(m.w().platform().screen_height);
  // The rectangle is measured upwards from the bottom, so its middle is turned over. With a screen
  // 1000 high, y 100 and height 40, the middle is at 120 and the press goes to 880.
  const float y = height - (r.y + r.height / 2);  // window pixels run down from the top
  // The presses land one pixel inside either edge, so that they still hit the slider. That can
  // leave the value just short of the end of the range, which the tolerance of 0.02 allows for.
  for (auto [x, seconds] : {std::pair{r.x + 1, 3.0f}, std::pair{r.x + r.width - 1, 0.2f}}) {
    m.parts->ui().pointer_down({x, y});
    m.parts->ui().pointer_up({x, y});
    m.rt.frames(1);
    EXPECT_NEAR(pelmo::game_settings::prize_interval, seconds, 0.02f);
  }
}

}  // namespace
