// The stage carousel of the menu controller: paging with slides, wrapping,
// overlapping slides, the cards' ratios and locks, and starting a stage.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "game/data/menu_data_holder.h"
#include "menu_world.h"

namespace {

using menu_test::menu_world;

const std::string strip_path = "menu/Canvas/dai/strip";
const std::string main_card = strip_path + "/main";
const std::string next_card = strip_path + "/next";
const std::string previous_card = strip_path + "/previous";

int current_stage(menu_world& m) { return m.w().first<pelmo::dosimo>()->stage; }
glm::vec3 strip_position(menu_world& m) {
  return m.w().find_path(strip_path)->get<engine::ui::rect_transform>()->local_position();
}

TEST(carousel, start_up_shows_stage_one_on_the_main_card) {
  menu_world m("carousel_start", "ja");
  m.store_progress({{1, 2}, {49, 0}});
  ASSERT_TRUE(m.load("menu"));
  EXPECT_EQ(m.sprite(main_card + "/picture"), "atlas:stage1");
  EXPECT_EQ(m.text(main_card + "/name"), "ステージ1");
  EXPECT_EQ(m.text(main_card + "/ratio"), "コレクト率  2/15");
  for (const std::string& card : {main_card, next_card, previous_card})
    EXPECT_EQ(m.text(card + "/cost"), "消費コイン 100");
  EXPECT_FALSE(m.shown(main_card + "/hint"));
  EXPECT_FALSE(m.shown(main_card + "/cover"));
}

TEST(carousel, paging_wraps_from_nine_to_one_and_from_one_to_nine) {
  menu_world m("carousel_wrap");
  ASSERT_TRUE(m.load("menu"));
  const glm::vec3 rest = strip_position(m);

  m.call("ikerude", "hidari");
  EXPECT_EQ(current_stage(m), 9);
  EXPECT_EQ(m.sprite(previous_card + "/picture"), "atlas:stage9");
  EXPECT_EQ(m.text(previous_card + "/name"), "Stage9");
  EXPECT_EQ(m.text(main_card + "/name"), "Stage1");  // until the slide ends
  m.rt.seconds(0.25);
  EXPECT_GT(strip_position(m).x, rest.x);  // sliding right
  m.rt.seconds(0.3);
  EXPECT_EQ(strip_position(m), rest);
  EXPECT_EQ(m.text(main_card + "/name"), "Stage9");
  EXPECT_EQ(m.sprite(main_card + "/picture"), "atlas:stage9");

  m.call("ikerude", "migi");
  EXPECT_EQ(current_stage(m), 1);
  EXPECT_EQ(m.text(next_card + "/name"), "Stage1");
  m.rt.seconds(0.55);
  EXPECT_EQ(strip_position(m), rest);
  EXPECT_EQ(m.text(main_card + "/name"), "Stage1");
}

TEST(carousel, a_second_press_during_a_slide_pages_again_and_the_last_end_shows_the_current_stage) {
  menu_world m("carousel_overlap");
  ASSERT_TRUE(m.load("menu"));
  const glm::vec3 rest = strip_position(m);
  m.call("ikerude", "migi");
  m.rt.seconds(0.25);
  m.call("ikerude", "migi");
  EXPECT_EQ(current_stage(m), 3);
  EXPECT_EQ(m.text(next_card + "/name"), "Stage3");  // refilled at once

  m.rt.seconds(0.3);  // the first slide has ended, the second still runs
  EXPECT_EQ(m.text(main_card + "/name"), "Stage3");
  EXPECT_NE(strip_position(m), rest);
  m.rt.seconds(0.3);
  EXPECT_EQ(strip_position(m), rest);
  EXPECT_EQ(m.text(main_card + "/name"), "Stage3");
}

TEST(carousel, a_card_shows_the_lock_exactly_while_its_stage_is_locked) {
  menu_world m("carousel_locks");
  // Stage 3 open in the stored unlocks; stage 4 opened by the menu's rule
  // (prize 62 caught); stage 2 locked.
  m.store_progress({{62, 1}}, {1, 3});
  ASSERT_TRUE(m.load("menu"));
  const std::pair<int, bool> stages[] = {{2, true}, {3, false}, {4, false}, {5, true}};
  for (auto [stage, locked] : stages) {
    SCOPED_TRACE(stage);
    m.call("ikerude", "migi");
    m.rt.seconds(0.55);
    ASSERT_EQ(current_stage(m), stage);
    EXPECT_EQ(m.shown(main_card + "/hint"), locked);
    EXPECT_EQ(m.shown(main_card + "/cover"), locked);
  }
  m.call("ikerude", "hidari");
  m.call("ikerude", "hidari");
  m.call("ikerude", "hidari");
  m.rt.seconds(0.55);
  ASSERT_EQ(current_stage(m), 2);
  EXPECT_EQ(m.text(main_card + "/hint"), "(Destroy the tower in Stage1 to unlock it)");
}

TEST(carousel, collection_ratios_count_every_prize_ever_caught) {
  struct ratio_case {
    const char* what;
    std::vector<std::pair<int, int>> counts;
    int stage;  // shown by paging back from stage 1
    const char* ratio;
  };
  std::vector<std::pair<int, int>> stage1_sold, everything;
  for (int p : {1, 2, 3, 4, 5, 6, 49, 50, 51, 40, 41, 42, 52, 53, 54}) stage1_sold.push_back({p, 0});
  for (int p = 1; p <= 66; ++p) everything.push_back({p, 1});
  const ratio_case cases[] = {
      {"a new player", {}, 1, "Collect Ratio 0/15"},
      {"all of stage 1 caught, then sold", stage1_sold, 1, "Collect Ratio 15/15"},
      {"stage 1's prizes also count in stage 5", stage1_sold, 5, "Collect Ratio 6/12"},
      {"everything caught, stage 9", everything, 9, "Collect Ratio 45/45"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    menu_world m("carousel_ratio");
    m.store_progress(c.counts, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(m.load("menu"));
    while (current_stage(m) != c.stage) m.call("ikerude", "hidari");
    m.rt.seconds(0.55);
    EXPECT_EQ(m.text(main_card + "/ratio"), c.ratio);
  }
}

TEST(carousel, play_starts_the_current_stage_and_the_next_visit_is_on_stage_one_again) {
  menu_world m("carousel_play");
  ASSERT_TRUE(m.load("menu"));
  m.call("ikerude", "migi");
  m.call("ikerude", "migi");
  m.call("ikerude", "ds");
  EXPECT_TRUE(m.w().scene_load_pending());
  m.errors();
  m.rt.frames(1);
  // The fixture folder has no stage scenes: the load is refused by name.
  const auto errors = m.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("stage3"), std::string::npos) << errors[0];

  ASSERT_TRUE(m.load("menu"));
  EXPECT_EQ(current_stage(m), 1);
  EXPECT_EQ(m.text(main_card + "/name"), "Stage1");
}

// In the game's own menu: a locked stage's card covers its play button, and
// a play button never starts a locked stage, not even the button of the
// open card still sliding out of view.
TEST(carousel, a_locked_stage_cannot_be_started_from_its_card) {
  struct lock_case {
    const char* what;
    std::vector<int> open_stages;
    int pages;          // forward from stage 1
    double wait;        // after the last page turn
    const char* card;   // whose play button is tapped
    bool covered;       // that card's lock cover lies over its play button
    bool starts;
  };
  const lock_case cases[] = {
      {"stage 1, always open", {1}, 0, 0.0, "main", false, true},
      {"stage 2, locked", {1}, 1, 0.6, "main", true, false},
      {"stage 2, opened", {1, 2}, 1, 0.6, "main", false, true},
      {"stage 1's card sliding out, locked stage 2 coming", {1}, 1, 0.05, "main", false, false},
      {"locked stage 2's card sliding out, open stage 3 coming", {1, 3}, 2, 0.05, "main", true, false},
      {"open stage 3 sliding in", {1, 3}, 2, 0.3, "next", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    menu_world m("carousel_locked", "en", engine::testing::game_paths());
    m.store_progress({}, c.open_stages);
    m.store.set_text("nido", "sainara");  // no review survey over the menu
    ASSERT_TRUE(m.load("saisyo"));
    m.parts->ui().click("Canvas/start");
    m.rt.frames(1);
    for (int i = 0; i < c.pages; ++i) {
      m.parts->ui().click("Canvas/dai/strip/main/next");
      if (i + 1 < c.pages) m.rt.seconds(0.6);
    }
    m.rt.seconds(c.wait);
    const std::string card = std::string("Canvas/dai/strip/") + c.card;
    EXPECT_EQ(m.w().find_path(card + "/cover/play_lock")->active_in_hierarchy(), c.covered);
    ASSERT_TRUE(m.tap(card + "/play"));
    EXPECT_EQ(m.w().scene_load_pending(), c.starts);
  }
}

}  // namespace
