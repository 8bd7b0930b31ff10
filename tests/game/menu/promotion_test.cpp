// The promotion panel and the connectivity gate in the game's menu, with
// the maker's real server on loopback.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "game/menu/promotion_panel.h"
#include "menu_world.h"

namespace {

using menu_test::menu_world;

// The menu world on the game's own assets instead of the fixture ones, in Japanese unless told
// otherwise, since the promotion shows only in that language.
struct promotion_menu : menu_world {
  explicit promotion_menu(const std::string& tag, std::string language = "ja")
      : menu_world(tag, std::move(language), engine::testing::game_paths()) {
    pelmo::senden::saisyo = false;  // a fresh run of the game
  }
  // The flag is static and outlives this world; left set, it would keep the panel closed for a
  // later test in the same process.
  ~promotion_menu() { pelmo::senden::saisyo = false; }

  // Call it before visit(), which loads the menu that asks for the text. Binary mode keeps a line
  // end as given, and the temporary stream closes at the end of the statement, so the file is
  // complete by then.
  void promote(const std::string& text) {
    std::ofstream(outside.content.app / "pelmo.txt", std::ios::binary | std::ios::trunc) << text;
  }
  // A failed ASSERT here leaves only this helper; the calling test goes on.
  void visit() {
    ASSERT_TRUE(load("saisyo"));
    ASSERT_TRUE(outside.settle(rt));
  }
  bool panel_shown() { return shown("Canvas/koukoku"); }
  void tap_picture() { parts->ui().click("Canvas/koukoku/window/gazou"); }
  bool logged(std::string_view text) {
    for (const auto& l : engine::take_log_lines())
      if (l.text == text) return true;
    return false;
  }
};

TEST(promotion, shows_only_in_japanese_and_the_picture_comes_from_the_server) {
  for (const char* language : {"ja", "en"}) {
    SCOPED_TRACE(language);
    promotion_menu m("promotion_language", language);
    m.visit();
    EXPECT_EQ(m.panel_shown(), std::string(language) == "ja");
    const auto* picture = m.w().find_path("Canvas/koukoku/window/gazou")->get<engine::ui::image>();
    ASSERT_TRUE(picture->picture());  // downloaded in either language
    EXPECT_EQ(picture->picture()->width, 1);
    const auto lines = m.outside.server->log_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "GET /app/pelmo.png 200"), lines.end());
  }
}

TEST(promotion, stays_closed_for_the_rest_of_the_run_after_a_close) {
  promotion_menu m("promotion_close");
  m.visit();
  ASSERT_TRUE(m.panel_shown());
  m.parts->ui().click("Canvas/koukoku/window/dont_show");
  EXPECT_FALSE(m.panel_shown());
  // Going to another scene and back loads the menu anew, yet the panel stays closed, because the
  // static flag outlives the scene.
  ASSERT_TRUE(m.load("stage1"));
  m.visit();
  EXPECT_FALSE(m.panel_shown());
  pelmo::senden::saisyo = false;  // the game starts again
  m.visit();
  EXPECT_TRUE(m.panel_shown());
}

TEST(promotion, a_tap_opens_the_first_field_only_when_it_is_a_web_address) {
  struct text_case {
    const char* text;
    const char* opened;  // nullptr: nothing
  };
  // The text is split at commas and only the first field counts. In the second row the line end
  // falls into the last field and does no harm; in the third there is no comma, so it stays in the
  // address and nothing opens. In the last row the first field is empty, and the second is not
  // tried in its place.
  const text_case cases[] = {
      {"https://example.com/store/pelmo,second", "https://example.com/store/pelmo"},
      {"http://example.com/a,b,c\n", "http://example.com/a"},
      {"https://example.com/store/pelmo\n", nullptr},  // the line end is part of the address
      {"file:///etc/passwd,", nullptr},
      {"javascript:alert(1),", nullptr},
      {",https://example.com/second", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    promotion_menu m("promotion_tap");
    m.promote(c.text);
    m.visit();
    m.tap_picture();
    if (c.opened) EXPECT_EQ(m.outside.opened.opened(), std::vector<std::string>{c.opened});
    else EXPECT_TRUE(m.outside.opened.opened().empty());
  }
}

TEST(promotion, a_failed_download_keeps_the_scenes_picture_and_a_tap_opens_nothing) {
  promotion_menu m("promotion_fail");
  // Set before visit(), since a menu asks the address that holds when it loads. The requests are
  // meant to fail at port 1, and settle() must still come to its end, so a failed request has to
  // count as completed too.
  m.outside.point_at("https://127.0.0.1:1");
  m.visit();
  const auto* picture = m.w().find_path("Canvas/koukoku/window/gazou")->get<engine::ui::image>();
  EXPECT_FALSE(picture->picture());
  EXPECT_EQ(picture->sprite().to_field_text(), "atlas:op_title_jp");
  m.tap_picture();
  EXPECT_TRUE(m.outside.opened.opened().empty());
  EXPECT_EQ(m.w().first<pelmo::senden>()->hairetu, (std::vector<std::string>{"", ""}));
}

TEST(connectivity, the_error_panel_shows_without_a_network_and_goes_on_retry_with_one) {
  promotion_menu m("connectivity", "en");
  // Switched off before the load, so that the menu already finds no network as it starts.
  m.outside.reach.set_override(false);
  ASSERT_TRUE(m.load("saisyo"));
  EXPECT_TRUE(m.shown("Canvas/inter"));
  EXPECT_TRUE(m.logged("ネットワークに未接続だっ! 通信環境をチェック!"));
  m.parts->ui().click("Canvas/inter/window/retry");
  EXPECT_TRUE(m.shown("Canvas/inter"));  // still none
  m.outside.reach.set_override(true);
  m.parts->ui().click("Canvas/inter/window/retry");
  EXPECT_FALSE(m.shown("Canvas/inter"));
  EXPECT_TRUE(m.logged("ネットワークに接続されているよ!"));
}

}  // namespace
