// The collection browser: pages, covers, counts and selling.
#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "game/data/menu_data_holder.h"
#include "game/data/table_text.h"
#include "game/menu/collection_browser.h"
#include "game/menu/menu_screen.h"
#include "menu_world.h"

namespace {

using menu_test::menu_world;

const std::string strip = "menu/Canvas/motimono/strip";
const std::string main_page = strip + "/main";

// The slot number counts from 1. Page p shows prize (p - 1) * 6 + s in slot s, so slot 4 of page
// 10 is prize 58.
std::string slot(const std::string& page, int s, const char* part) {
  return page + "/slot" + std::to_string(s) + "/" + part;
}
int page_number(menu_world& m) { return m.w().first<pelmo::dosimo>()->matumoto; }
// Indexed by prize number. -1 means never caught; 0 means caught before but none left, which still
// keeps the cover off.
const std::array<int, 200>& counts(menu_world& m) { return m.w().first<pelmo::dosimo>()->gomi; }

// Pages by sliding, as a player does, and waits for each slide to end.
void turn(menu_world& m, const char* op, int times) {
  for (int i = 0; i < times; ++i) {
    m.call("col", op);
    // Longer than one slide, so the strip is at rest and the main page is refilled before the next
    // press.
    m.rt.seconds(0.55);
  }
}

TEST(col, starts_on_page_one_with_covers_over_prizes_never_caught) {
  menu_world m("col_start");
  // Prize 5 was caught and is used up, while 1 and 6 have no stored count: the three show "0"
  // alike and differ just in the cover.
  m.store_progress({{2, 3}, {5, 0}});
  ASSERT_TRUE(m.load("menu"));
  EXPECT_EQ(page_number(m), 1);
  EXPECT_EQ(m.text(main_page + "/page"), "1/11");
  const struct {
    int slot;
    const char* count;
    bool cover;
  } slots[] = {{1, "0", true}, {2, "3", false}, {5, "0", false}, {6, "0", true}};
  for (const auto& s : slots) {
    SCOPED_TRACE(s.slot);
    EXPECT_EQ(m.sprite(slot(main_page, s.slot, "picture")), "atlas:" + std::to_string(s.slot));
    EXPECT_EQ(m.text(slot(main_page, s.slot, "count")), s.count);
    EXPECT_EQ(m.shown(slot(main_page, s.slot, "cover")), s.cover);
  }
}

TEST(col, paging_wraps_from_eleven_to_one_and_from_one_to_eleven) {
  menu_world m("col_wrap");
  m.store_progress({{61, 1}});
  ASSERT_TRUE(m.load("menu"));
  m.call("col", "mae");
  EXPECT_EQ(page_number(m), 11);
  // The page number changes at the press, and the page about to slide in is filled at once; the
  // main page follows when the slide ends.
  EXPECT_EQ(m.text(strip + "/previous/page"), "11/11");
  EXPECT_EQ(m.sprite(slot(strip + "/previous", 1, "picture")), "atlas:61");
  m.rt.seconds(0.55);
  EXPECT_EQ(m.text(main_page + "/page"), "11/11");
  EXPECT_EQ(m.sprite(slot(main_page, 6, "picture")), "atlas:66");
  // Page 11 starts at prize 61, the one stored as caught; slot 2 is prize 62, which never was.
  EXPECT_FALSE(m.shown(slot(main_page, 1, "cover")));
  EXPECT_TRUE(m.shown(slot(main_page, 2, "cover")));

  m.call("col", "next");
  EXPECT_EQ(page_number(m), 1);
  EXPECT_EQ(m.text(strip + "/next/page"), "1/11");
  m.rt.seconds(0.55);
  EXPECT_EQ(m.text(main_page + "/page"), "1/11");
  // Ten steps from page 1 reach page 11 without wrapping, so the pages between are walked too.
  turn(m, "next", 10);
  EXPECT_EQ(m.text(main_page + "/page"), "11/11");
}

TEST(col, each_slide_returns_the_strip_to_rest_even_when_they_overlap) {
  menu_world m("col_overlap");
  ASSERT_TRUE(m.load("menu"));
  auto* r = m.w().find_path(strip)->get<engine::ui::rect_transform>();
  const glm::vec3 rest = r->local_position();
  m.call("col", "next");
  m.rt.seconds(0.25);
  EXPECT_LT(r->local_position().x, rest.x);
  m.call("col", "next");
  EXPECT_EQ(page_number(m), 3);
  m.rt.seconds(0.3);
  // At 0.55 s the first slide has ended and the second, begun at 0.25 s, still runs. The main page
  // is filled from the current page number, 3, not from the page 2 which the first press asked
  // for.
  EXPECT_EQ(m.text(main_page + "/page"), "3/11");
  m.rt.seconds(0.3);
  EXPECT_EQ(r->local_position(), rest);
  EXPECT_EQ(m.text(main_page + "/page"), "3/11");
}

TEST(col, selling_takes_one_piece_for_its_price_and_stores_both) {
  menu_world m("col_sell");
  m.store_progress({{58, 3}});
  ASSERT_TRUE(m.load("menu"));
  turn(m, "mae", 2);  // 1 -> 11 -> 10: prizes 55 to 60
  ASSERT_EQ(page_number(m), 10);
  auto& audio = m.parts->audio();
  audio.clear_record();
  m.call("col", "kae4");  // slot 4 of page 10 is prize 58
  EXPECT_EQ(counts(m)[58], 2);
  // The player starts with 1500 and prize 58 sells for 250. The two further sales that succeed
  // below bring 2250, and the last press adds nothing.
  EXPECT_EQ(pelmo::ikerude::money, 1750);
  EXPECT_EQ(m.text(slot(main_page, 4, "count")), "2");
  EXPECT_EQ(m.store.get_text("MONEY", "?"), "1750");
  EXPECT_EQ(m.store.get_text("A", "?"), pelmo::write_table_text(counts(m)));
  EXPECT_EQ(audio.total_played(), 1);

  m.call("col", "kae4");
  m.call("col", "kae4");
  m.call("col", "kae4");  // none left
  EXPECT_EQ(counts(m)[58], 0);
  EXPECT_EQ(pelmo::ikerude::money, 2250);
  EXPECT_EQ(m.text(slot(main_page, 4, "count")), "0");
  EXPECT_FALSE(m.shown(slot(main_page, 4, "cover")));
}

TEST(col, a_never_caught_prize_sells_nothing_but_still_stores) {
  menu_world m("col_never");
  ASSERT_TRUE(m.load("menu"));
  // What the press must write again.
  m.store.set_text("MONEY", "1");
  m.store.set_text("A", "stale");
  auto& audio = m.parts->audio();
  audio.clear_record();
  m.call("col", "kae3");
  // The count must stay at -1: a drop to -2 or a rise to 0 would change what the table says about
  // the prize.
  EXPECT_EQ(counts(m)[3], -1);
  EXPECT_EQ(pelmo::ikerude::money, 1500);
  EXPECT_EQ(m.text(slot(main_page, 3, "count")), "0");
  EXPECT_TRUE(m.shown(slot(main_page, 3, "cover")));
  EXPECT_EQ(m.store.get_text("MONEY", "?"), "1500");
  EXPECT_EQ(m.store.get_text("A", "?"), pelmo::write_table_text(counts(m)));
  // The sound plays for the press itself, whether or not something was sold.
  EXPECT_EQ(audio.total_played(), 1);
}

TEST(col, a_sale_during_a_slide_sells_from_the_page_sliding_into_view) {
  menu_world m("col_sliding");
  m.store_progress({{1, 1}, {7, 1}});
  ASSERT_TRUE(m.load("menu"));
  m.call("col", "next");
  // The operation without a digit stands for slot 1. The page number is already 2 although the
  // slide has just begun, so prize (2 - 1) * 6 + 1 = 7 is sold for 30, and prize 1, still in view
  // on the main page, is untouched.
  m.call("col", "kae");  // page 2, slot 1: prize 7
  EXPECT_EQ(counts(m)[7], 0);
  EXPECT_EQ(counts(m)[1], 1);
  EXPECT_EQ(pelmo::ikerude::money, 1530);
}

TEST(col, every_menu_visit_opens_on_page_one) {
  menu_world m("col_visit");
  ASSERT_TRUE(m.load("menu"));
  turn(m, "next", 4);
  ASSERT_EQ(page_number(m), 5);
  // Loading the scene again starts the browser afresh; the page reached before is not carried
  // over.
  ASSERT_TRUE(m.load("menu"));
  EXPECT_EQ(page_number(m), 1);
  EXPECT_EQ(m.text(main_page + "/page"), "1/11");
}

}  // namespace
