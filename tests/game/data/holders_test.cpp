// The data holders against a real preference store in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/testing/test_runtime.h"
#include "game/data/menu_data_holder.h"
#include "game/data/stage_data_holder.h"
#include "game/data/save_data.h"
#include "game/menu/menu_screen.h"
#include "game/registry.h"

namespace {

// Builds table texts in their stored form, where the last entry also ends in a comma:
// repeat("-1,", 3) gives "-1,-1,-1,". A count of 0 gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// One store per test, while boot() may be called several times on it, so a test can write texts,
// start the scene and read what the start made of them. The runtime is declared after the store
// and is therefore destroyed first, so the world never outlives the store it points to.
struct holders : ::testing::Test {
  std::filesystem::path dir;
  engine::preference_store store;
  std::unique_ptr<engine::testing::test_runtime> rt;

  void SetUp() override {
    engine::set_log_echo(false);
    // Drops lines left by earlier tests in the same process; errors() would otherwise report them
    // here.
    engine::take_log_lines();
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    dir = std::filesystem::temp_directory_path() /
          ("pelmo-holders-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left this folder, and the first-run test needs a store
    // without keys.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(store.open(dir));
    // The balance is static and outlives a world, so it would carry over from the test before.
    pelmo::coin_balance::money = 0;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Starts a fresh runtime on the same store, as if the game were launched again. Replacing rt
  // destroys the runtime of an earlier boot, so objects found in that world must not be used
  // afterwards.
  engine::world& boot(const char* scene) {
    rt = std::make_unique<engine::testing::test_runtime>();
    pelmo::register_game_behaviours(rt->registry);
    engine::world& w = rt->start();
    // Must come before the scene load, because the holders read their tables from the store when
    // they start.
    w.set_service(&store);
    EXPECT_TRUE(w.load_scene_now(scene));
    rt->frames(1);
    return w;
  }
  // Takes the whole log, errors or not, so a second call returns only errors logged since the
  // first. The damage test needs this to count two errors per round.
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (auto& l : engine::take_log_lines())
      if (l.level == engine::log_level::error) out.push_back(l.text);
    return out;
  }
};

TEST_F(holders, first_run_initialises_every_table_and_the_balance) {
  engine::world& w = boot("data_menu");
  EXPECT_EQ(store.get_text("A", "?"), repeat("-1,", 200));
  EXPECT_EQ(store.get_text("L", "?"), "1," + repeat("0,", 19));
  // An empty text is a valid value here, so the key's presence is checked as well. The "?"
  // fallback used with get_text likewise tells a missing key from an empty one.
  EXPECT_TRUE(store.has_key("ni"));
  EXPECT_EQ(store.get_text("ni", "?"), "");
  EXPECT_EQ(store.get_text("MONEY", "?"), "1500");
  EXPECT_EQ(pelmo::ikerude::money, 1500);
  auto* d = w.first<pelmo::dosimo>();
  EXPECT_EQ(d->stage, 1);
  EXPECT_EQ(d->lomi[0], 1);
  for (int s = 1; s < 20; ++s) EXPECT_EQ(d->lomi[s], 0) << s;
  EXPECT_TRUE(errors().empty());
}

TEST_F(holders, the_opening_rule_opens_stages_in_the_menu_only) {
  std::string a = repeat("-1,", 200);
  // Parses the text so far, changes one entry and writes all 200 back, so successive calls add up.
  // The fill gives -1, never caught, to entries the parse does not set.
  auto set_entry = [&](int i, int v) {
    std::array<int, 200> g;
    g.fill(-1);
    pelmo::read_prize_counts(a, g);
    g[i] = v;
    a.clear();
    for (int x : g) a += std::to_string(x) + ",";
  };
  set_entry(199, 1);  // stage 1's lock caught
  // A count of 0 still means caught; only -1 means never. Entry 62 therefore opens unlock entry 3,
  // and entry 199 opens entry 1.
  set_entry(62, 0);   // a stage 3 lock prize caught and sold
  store.set_text("A", a);
  const std::string l = "1," + repeat("0,", 19);
  store.set_text("L", l);
  engine::world& w = boot("data_menu");
  auto* d = w.first<pelmo::dosimo>();
  EXPECT_EQ(d->lomi[1], 1);  // stage 2
  EXPECT_EQ(d->lomi[3], 1);  // stage 4
  // Entry 194, which would open this one, is still -1. Stage 4 can thus be open while stage 3 is
  // locked.
  EXPECT_EQ(d->lomi[2], 0);  // stage 3 stays locked
  EXPECT_EQ(store.get_text("L", "?"), l);  // the stored unlocks are not rewritten
}

TEST_F(holders, a_catch_write_stores_both_tables) {
  store.set_text("A", repeat("-1,", 200));
  store.set_text("L", "1," + repeat("0,", 19));
  engine::world& w = boot("data_stage7");
  auto* r = w.first<pelmo::ransu>();
  r->gomi[7] = 1;
  r->lomi[7] = 1;
  r->ha();
  // Seven entries, the changed one and 192 more make 200. The unlock text below adds up the same
  // way: 1 + 6 + 1 + 12 = 20.
  std::string expected_a = repeat("-1,", 7) + "1," + repeat("-1,", 192);
  EXPECT_EQ(store.get_text("A", "?"), expected_a);
  EXPECT_EQ(store.get_text("L", "?"), "1," + repeat("0,", 6) + "1," + repeat("0,", 12));
}

TEST_F(holders, damaged_tables_keep_what_can_be_read_and_are_set_aside) {
  struct damage_case {
    const char* name;
    std::string a;
    std::string l;
    int gomi3;  // expected entry 3 after the load
    int lomi0;
    int lomi1;
  };
  // A bad piece costs only its own entry: in "5,4,x,7," entry 3 is still 7. Entries that are
  // missing or unreadable take their first-run values, so "hello" gives -1 for entry 3 and an
  // empty "L" still has stage 1 open.
  const damage_case cases[] = {
      {"too few pieces", "5,4,3,2,", "1,1,", 2, 1, 1},
      {"a piece that is not a number", "5,4,x,7," + repeat("-1,", 196), "1,y,", 7, 1, 0},
      {"garbage", "hello", "", -1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store.set_text("A", c.a);
    store.set_text("L", c.l);
    engine::world& w = boot("data_menu");
    auto* d = w.first<pelmo::dosimo>();
    EXPECT_EQ(d->gomi[3], c.gomi3);
    EXPECT_EQ(d->lomi[0], c.lomi0);
    EXPECT_EQ(d->lomi[1], c.lomi1);
    // The store is shared by the rounds, so from the second one on this also shows that a newer
    // damaged text replaces the copy set aside before.
    EXPECT_EQ(store.get_text("A.damaged", "?"), c.a);
    EXPECT_EQ(store.get_text("L.damaged", "?"), c.l);
    // What is stored now is a sound table again.
    std::array<int, 200> g;
    EXPECT_FALSE(pelmo::read_prize_counts(store.get_text("A", ""), g).damaged);
    const auto errs = errors();
    // One error for each table, with "A" reported before "L".
    ASSERT_EQ(errs.size(), 2u);
    EXPECT_NE(errs[0].find("\"A\""), std::string::npos) << errs[0];
  }
}

TEST_F(holders, the_balance_reads_its_text_forms) {
  struct money_case {
    const char* stored;
    std::int64_t balance;
    const char* after;  // "MONEY" after the menu start
  };
  // A text that can be read stays stored exactly as it was, even in an unusual form:
  // "1.234568E+07" counts as 12345680 but is not rewritten. Only "lots" is replaced, by the
  // first-run balance of 1500.
  const money_case cases[] = {
      {"9999999", 9999999, "9999999"},
      {"12345678", 12345678, "12345678"},
      {"1.234568E+07", 12345680, "1.234568E+07"},
      {" 1500 ", 1500, " 1500 "},
      {"16777217", 16777217, "16777217"},
      {"1,234", 1234, "1,234"},
      {"lots", 1500, "1500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    store.set_text("MONEY", c.stored);
    boot("data_menu");
    EXPECT_EQ(pelmo::ikerude::money, c.balance);
    EXPECT_EQ(store.get_text("MONEY", "?"), c.after);
  }
  // "lots" is the last case, so the copy set aside must be its text.
  EXPECT_EQ(store.get_text("MONEY.damaged", "?"), "lots");
}

}  // namespace
