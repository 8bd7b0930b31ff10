// The catch tray: what lands in it is counted, removed and stored; locks
// open the next stage once a scene; weights fire their reactions.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>

#include "../game_world.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_device.h"
#include "engine/physics/rigid_body.h"
#include "game/data/save_notice.h"
#include "game/data/stage_data_holder.h"
#include "game/stage/catch_tray.h"

namespace {

using game_test::game_world;

struct tray : ::testing::Test {
  std::unique_ptr<game_world> g;
  pelmo::ransu* data = nullptr;

  void open(const char* scene) {
    g = std::make_unique<game_world>(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string a;
    for (int i = 0; i < 200; ++i) a += i == 7 ? "0," : "-1,";
    g->store.set_text("A", a);
    g->store.set_text("L", "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,");
    ASSERT_TRUE(g->load(scene));
    data = g->w().first<pelmo::ransu>();
    g->parts->audio().clear_record();
    g->errors();
  }
  // Drops a body of the given kind named `name` into the tray and lets it land.
  engine::object_ref drop(const char* kind, const std::string& name) {
    engine::object* o = g->w().instantiate(std::string("drop_") + kind, {0, 2, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(o, nullptr);
    o->set_name(name);
    engine::object_ref h = o->handle();
    g->rt.seconds(1.2);
    return h;
  }
  std::string stored_a() { return g->store.get_text("A", "?"); }
  int stored_count(int n) {
    std::array<int, 200> t;
    pelmo::read_prize_counts(stored_a(), t);
    return t[static_cast<std::size_t>(n)];
  }
  bool playing(const char* path) {
    return g->w().find_path(path)->get<engine::animator>()->playing();
  }
};

TEST_F(tray, a_prize_is_counted_removed_sounded_and_stored) {
  open("tray_stage1");
  constexpr int top = std::numeric_limits<int>::max();
  struct catch_case {
    const char* name;
    int item;
    int before;
    int after;
  };
  const catch_case cases[] = {{"49", 49, -1, 1},        {"49", 49, 1, 2},     {"7", 7, 0, 1},  // sold out
                              {"49", 49, top - 1, top}, {"49", 49, top, top}, {"butu,8,8", 8, top - 1, top}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data->gomi[static_cast<std::size_t>(c.item)] = c.before;
    g->parts->audio().clear_record();
    engine::object_ref prize = drop("kasi", c.name);
    EXPECT_FALSE(prize);
    EXPECT_EQ(data->gomi[static_cast<std::size_t>(c.item)], c.after);
    EXPECT_EQ(stored_count(c.item), c.after);
    EXPECT_EQ(g->parts->audio().times_played("catch"), 1);
  }
  EXPECT_EQ(g->w().first<pelmo::bbbb>()->suji, 49);
}

TEST_F(tray, a_bundle_counts_each_listed_item_and_stores_once) {
  open("tray_stage1");
  drop("kasi", "butu,1,1,5");
  EXPECT_EQ(data->gomi[1], 2);
  EXPECT_EQ(data->gomi[5], 1);
  EXPECT_EQ(stored_count(1), 2);
  EXPECT_EQ(g->parts->audio().total_played(), 1);
}

TEST_F(tray, the_first_lock_opens_the_next_stage_once) {
  open("tray_stage1");
  drop("lock", "199");
  EXPECT_TRUE(playing("rig/fx"));
  EXPECT_EQ(data->lomi[1], 1);
  EXPECT_EQ(stored_count(199), 1);
  EXPECT_EQ(g->store.get_text("L", "?").substr(0, 4), "1,1,");
  g->rt.seconds(2);  // the animation ends
  ASSERT_FALSE(playing("rig/fx"));
  data->lomi[1] = 0;  // even were it locked again, no second unlock in this scene
  drop("lock", "199");
  EXPECT_FALSE(playing("rig/fx"));
  EXPECT_EQ(data->lomi[1], 0);
  EXPECT_EQ(stored_count(199), 2);
}

// A catch the store does not keep (another process holds the database's
// write lock) is undone before anything shows it: the tables are as
// stored, no catch sound, no unlock animation, and the player is told.
// Once the store keeps writes again, the next lock opens the stage.
TEST_F(tray, a_catch_the_store_does_not_keep_is_undone_before_it_shows) {
  open("tray_stage1");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(g->store.file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const int told_before = pelmo::save_notice::failures;
  drop("lock", "199");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(pelmo::save_notice::failures, told_before + 1);
  EXPECT_EQ(data->gomi[199], -1);
  EXPECT_EQ(data->lomi[1], 0);
  EXPECT_EQ(g->parts->audio().times_played("catch"), 0);
  EXPECT_FALSE(playing("rig/fx"));
  EXPECT_EQ(stored_count(199), -1);

  drop("lock", "199");
  EXPECT_TRUE(playing("rig/fx"));
  EXPECT_EQ(data->lomi[1], 1);
  EXPECT_EQ(stored_count(199), 1);
  EXPECT_EQ(g->parts->audio().times_played("catch"), 1);
}

TEST_F(tray, a_lock_in_stage_9_sets_entry_9_and_still_animates) {
  open("tray_stage9");
  drop("lock", "butu,49,50,51");
  EXPECT_EQ(data->lomi[9], 1);
  EXPECT_TRUE(playing("rig/fx"));
  EXPECT_EQ(data->gomi[50], 1);
}

TEST_F(tray, coins_are_ignored_and_weights_fire_their_reactions) {
  open("tray_stage1");
  engine::object_ref coin = drop("coin", "coin");
  EXPECT_TRUE(coin);  // not removed, nothing counted or played
  EXPECT_EQ(g->parts->audio().total_played(), 0);

  engine::object_ref weight = drop("omori1", "weight");
  EXPECT_TRUE(weight);  // a weight is not counted
  EXPECT_TRUE(playing("rig/board1"));
  EXPECT_FALSE(playing("rig/board2"));

  auto* held = g->w().find_path("rig/held")->get<engine::physics::rigid_body>();
  ASSERT_TRUE(held->kinematic());
  drop("omori3", "weight3");
  EXPECT_FALSE(held->kinematic());
  EXPECT_LT(g->w().find_path("rig/held")->world_position().y, 2.0f);  // it falls now
}

TEST_F(tray, a_name_that_names_no_item_is_logged_and_counts_nothing) {
  open("tray_stage1");
  const std::string before = stored_a();
  for (const char* name : {"lollipop", "200", "-3", "butu,x"}) {
    SCOPED_TRACE(name);
    engine::object_ref body = drop("kasi", name);
    EXPECT_FALSE(body);  // still taken out of the machine
    const auto errors = g->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string("\"") + name + "\""), std::string::npos) << errors[0];
  }
  EXPECT_EQ(stored_a(), before);
  EXPECT_EQ(g->parts->audio().total_played(), 0);
  // The valid pieces of a partly bad bundle still count.
  drop("kasi", "butu,2,oops,3");
  EXPECT_EQ(data->gomi[2], 1);
  EXPECT_EQ(data->gomi[3], 1);
  EXPECT_EQ(g->parts->audio().total_played(), 1);
}

}  // namespace
