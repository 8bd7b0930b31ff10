// What a catch shows on the stage screen: a card over the tray for every
// counted catch (a bag with its pieces), a flash of the tray, the count on
// the Prizes button and the prize panel, and the banner of an opened stage.
#include <gtest/gtest.h>

#include "../game_world.h"
#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "game/data/coin_balance.h"
#include "game/stage/catch_cards.h"
#include "game/stage/feeder.h"
#include "game/stage/pusher.h"
#include "still_machine.h"

namespace {

using game_test::game_world;

struct feedback : ::testing::Test {
  std::unique_ptr<game_world> g;
  pelmo::catch_cards* cards = nullptr;

  // A paid play of the stage, the machine itself held still, so that only
  // what the test drops lands in the tray.
  void open(int stage, const char* language = "en") {
    g = game_test::still_machine(::testing::UnitTest::GetInstance()->current_test_info()->name(), stage, language);
    cards = g->w().first<pelmo::catch_cards>();
    ASSERT_NE(cards, nullptr);
  }
  glm::vec3 over_the_tray(float dx = 0.0f) {
    return g->w().find_path("machine/tray")->world_position() + glm::vec3(dx, 0.8f, 0.0f);
  }
  void drop(const std::string& template_name, const std::string& name, float dx = 0.0f) {
    engine::object* o = g->w().instantiate(template_name, over_the_tray(dx), glm::quat(1, 0, 0, 0));
    ASSERT_NE(o, nullptr);
    o->set_name(name);
  }
  engine::object* card(int k) { return g->w().find_path("Canvas/safe/feedback/card" + std::to_string(k)); }
  std::string text(engine::object* o, const char* child) {
    return g->w().find_path(o->path() + "/" + child)->get<engine::ui::text_label>()->text();
  }
  int cards_shown() {
    int n = 0;
    for (int k = 0; k < 3; ++k) n += card(k)->active_self();
    return n;
  }
};

TEST_F(feedback, every_catch_shows_a_card_flashes_the_tray_and_ticks_the_counts) {
  open(1);
  auto* data = g->w().first<pelmo::ransu>();
  data->gomi[1] = -1;
  drop("1", "1");
  while (cards->caught_this_play() == 0 && g->w().time().game_time < 30) g->rt.frames(1);
  EXPECT_TRUE(g->w().find_path("machine/tray_glow")->get<engine::animator>()->playing());
  g->rt.seconds(0.3);
  ASSERT_EQ(cards_shown(), 1);
  EXPECT_EQ(text(card(0), "name"), "milk ball chocolate");
  EXPECT_EQ(text(card(0), "count"), "Owned \u00D71");
  EXPECT_TRUE(g->w().find_path(card(0)->path() + "/fresh")->active_self());
  EXPECT_EQ(g->w().find_path(card(0)->path() + "/picture1")->get<engine::ui::image>()->sprite().name, "1");
  EXPECT_FALSE(g->w().find_path(card(0)->path() + "/picture2")->active_self());
  EXPECT_EQ(text(g->w().find_path("Canvas/safe_top/top_bar/prizes_button/caught_badge"), "count"), "1");

  // The prize panel shows prize 1 (slot 1 of stage 1): its count ticks.
  drop("1", "1");
  g->rt.seconds(0.05);
  engine::object* owned = g->w().find_path("Canvas/keihin/card/prize_owned");
  EXPECT_EQ(owned->get<engine::ui::text_label>()->text(), "(Owned \u00D72)");
  EXPECT_GT(owned->local().scale.x, 1.01f);
  g->rt.seconds(1.0);
  EXPECT_NEAR(owned->local().scale.x, 1.0f, 1e-5f);
  EXPECT_EQ(text(card(1), "count"), "Owned \u00D72");
  EXPECT_FALSE(g->w().find_path(card(1)->path() + "/fresh")->active_self());
  EXPECT_EQ(text(g->w().find_path("Canvas/safe_top/top_bar/prizes_button/caught_badge"), "count"), "2");
  g->rt.seconds(3.0);
  EXPECT_EQ(cards_shown(), 0);
}

TEST_F(feedback, a_bag_shows_its_pieces) {
  open(1, "ja");
  engine::object* bag = g->w().find_path("machine/stages/stage1/butu,1,2,3");
  ASSERT_NE(bag, nullptr);
  bag->set_world_position(over_the_tray());
  g->rt.seconds(0.8);
  ASSERT_EQ(cards_shown(), 1);
  EXPECT_EQ(text(card(0), "name"), "お菓子3個入りの袋!");
  for (int k = 1; k <= 3; ++k) {
    engine::object* p = g->w().find_path(card(0)->path() + "/picture" + std::to_string(k));
    EXPECT_TRUE(p->active_self());
    EXPECT_EQ(p->get<engine::ui::image>()->sprite().name, std::to_string(k));
  }
  EXPECT_EQ(text(g->w().find_path("Canvas/safe_top/top_bar/prizes_button/caught_badge"), "count"), "3");
}

TEST_F(feedback, a_burst_of_catches_queues_a_few_cards_and_folds_in_the_rest) {
  open(1);
  for (int i = 0; i < 12; ++i) drop("2", "2", -2.0f + 0.35f * static_cast<float>(i));
  std::size_t most_waiting = 0;
  int most_shown = 0;
  for (int f = 0; f < 600; ++f) {
    g->rt.frames(1);
    most_waiting = std::max(most_waiting, cards->waiting());
    most_shown = std::max(most_shown, cards_shown());
  }
  EXPECT_EQ(cards->caught_this_play(), 12);
  EXPECT_EQ(most_shown, 3);
  EXPECT_LE(most_waiting, static_cast<std::size_t>(cards->queue_limit));
  EXPECT_EQ(cards->waiting(), 0u);
  EXPECT_EQ(cards_shown(), 0);  // ten seconds on, every card has gone
}

// Several prizes over the ledge at once: their cards follow one another up
// the screen and every one stays readable, never drawn over another, from
// the first frame each shows to the last.
TEST_F(feedback, cards_of_catches_made_at_once_never_cover_one_another) {
  open(8);
  const char* prizes[] = {"7", "34", "49", "8"};
  for (int i = 0; i < 4; ++i) drop(prizes[i], prizes[i], -1.5f + 1.0f * static_cast<float>(i));
  float least_clearance = 1e9f;
  int most_shown = 0;
  for (int f = 0; f < 400; ++f) {
    g->rt.frames(1);
    std::vector<std::pair<float, float>> spans;  // each card on show: its middle and half height
    for (int k = 0; k < 3; ++k) {
      engine::object* c = card(k);
      if (!c->active_self()) continue;
      auto* r = c->get<engine::ui::rect_transform>();
      spans.emplace_back(r->anchored_position().y, 0.5f * r->size().y * c->local().scale.y);
    }
    most_shown = std::max(most_shown, static_cast<int>(spans.size()));
    for (std::size_t a = 0; a < spans.size(); ++a)
      for (std::size_t b = a + 1; b < spans.size(); ++b)
        least_clearance = std::min(least_clearance, std::abs(spans[a].first - spans[b].first) -
                                                        spans[a].second - spans[b].second);
  }
  EXPECT_EQ(cards->caught_this_play(), 4);
  EXPECT_EQ(most_shown, 3);
  EXPECT_GE(least_clearance, 0.0f);
}

TEST_F(feedback, the_catch_of_a_lock_names_the_stage_it_opened) {
  struct lock_case {
    int stage;
    const char* language;
    const char* lock;
    const char* title;
    const char* picture;
  };
  const lock_case cases[] = {{1, "en", "199", "Stage 2 is open!", "stage2"},
                             {1, "ja", "199", "ステージ2が解放されました!", "stage2"},
                             {9, "en", "butu,49,50,51", "Stage 9 cleared!", "stage9"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.title);
    open(c.stage, c.language);
    engine::object* lock = g->w().find_path("machine/stages/stage" + std::to_string(c.stage) + "/" + c.lock);
    ASSERT_NE(lock, nullptr);
    lock->set_world_position(over_the_tray());
    g->rt.seconds(1.0);
    engine::object* banner = g->w().find_path("Canvas/safe/feedback/unlock_banner");
    ASSERT_TRUE(banner->active_self());
    EXPECT_EQ(text(banner, "title"), c.title);
    EXPECT_EQ(g->w().find_path(banner->path() + "/picture")->get<engine::ui::image>()->sprite().name, c.picture);
    // Stage 1's lock counts as an unlock token, which has no card; stage 9's
    // is a bag of caramels, which has.
    EXPECT_EQ(cards_shown(), c.stage == 9 ? 1 : 0);
    g->rt.seconds(cards->banner_time);
    EXPECT_FALSE(banner->active_self());
  }
}

}  // namespace
