// One player action, one commit: the game is killed at each file write its
// store makes for a sale, a catch and a payment in turn, and every key the
// action changes is then stored either as before the action or as after
// it, never a mix (a sale's coins without the prize gone, a catch's count
// without its unlock).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/data/coin_balance.h"
#include "game/data/menu_data_holder.h"
#include "menu_world.h"
#include "tests/engine/prefs/child_process.h"
#include "tests/game/kill_at_write.h"

namespace {

namespace fs = std::filesystem;
using menu_test::menu_world;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// 1000 coins; prize 5 held twice, prize 7 caught once; stage 1 open.
const std::vector<std::pair<std::string, std::string>> seed = {
    {"MONEY", "1000"},
    {"A", repeat("-1,", 5) + "2,-1,0," + repeat("-1,", 192)},
    {"L", "1," + repeat("0,", 19)},
};

struct action_case {
  const char* name;
  const char* scene;
  std::vector<std::string> keys;  // every key the action changes
  std::function<void(menu_world&)> act;
};

// What the keys hold in the folder, read as the next launch would.
std::vector<std::string> stored(const fs::path& folder, const std::vector<std::string>& keys) {
  engine::preference_store s;
  std::vector<std::string> out;
  if (!s.open(folder)) return out;
  for (const auto& k : keys) out.push_back(s.get_text(k, "<absent>"));
  return out;
}

struct run_result {
  bool loaded = false;
};

// In a forked child: the game on `folder`, killed at the `kill_at`th write
// of the action (or not at all when the action makes fewer).
run_result play(const action_case& c, const fs::path& folder, int kill_at) {
  kill_at_write::install();
  menu_world m(std::string("commit-") + c.scene);
  const fs::path own = m.store.file().parent_path();
  run_result r;
  if (!m.store.open(folder)) return r;
  fs::remove_all(own);  // the child is killed before the world would remove it
  if (!m.load(c.scene)) return r;
  r.loaded = true;
  kill_at_write::arm(kill_at);
  c.act(m);
  kill_at_write::disarm();
  return r;
}

TEST(one_action, a_kill_at_any_write_leaves_all_its_keys_before_or_all_after) {
  const action_case cases[] = {
      {"a sale: the coins and the prize counts", "menu", {"MONEY", "A"},
       [](menu_world& m) {
         m.w().first<pelmo::dosimo>()->matumoto = 1;
         m.call("col", "kae5");
       }},
      {"a catch of a lock: the prize counts and the unlocks", "tray_stage1", {"A", "L"},
       [](menu_world& m) {
         engine::object* lock = m.w().instantiate("drop_lock", {0, 2, 0}, glm::quat(1, 0, 0, 0));
         if (lock) lock->set_name("199");
         m.rt.seconds(1.2);
       }},
      {"a payment for a play: the coins", "gui_stage1", {"MONEY"},
       [](menu_world& m) {
         pelmo::coin_balance::money = 1000;
         m.call("gui", "kesi");
       }},
  };
  const fs::path folder = fs::temp_directory_path() / ("pelmo-commit-" + std::to_string(::getpid()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> before;
    for (const auto& k : c.keys)
      for (const auto& [key, value] : seed)
        if (key == k) before.push_back(value);
    std::vector<std::vector<std::string>> after_kills;
    std::vector<std::string> after;
    bool finished = false;
    // Kill points from the action's first write on, until one run makes
    // fewer writes than the kill point and so runs to its end.
    for (int kill_at = 1; kill_at <= 200 && !finished; ++kill_at) {
      fs::remove_all(folder);
      {
        engine::preference_store s;
        ASSERT_TRUE(s.open(folder));
        for (const auto& [key, value] : seed) ASSERT_TRUE(s.set_text(key, value));
      }
      const auto outcome = prefs_test::run_in_child<run_result>([&] { return play(c, folder, kill_at); });
      if (outcome.killed_by(SIGKILL)) {
        after_kills.push_back(stored(folder, c.keys));
        continue;
      }
      ASSERT_TRUE(outcome.result && outcome.result->loaded) << "the child did not play; status " << outcome.status;
      finished = true;
      after = stored(folder, c.keys);
    }
    fs::remove_all(folder);
    ASSERT_TRUE(finished) << "the action never ran to its end";
    ASSERT_FALSE(after_kills.empty()) << "the action wrote nothing";
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
      EXPECT_NE(after[i], before[i]) << c.keys[i] << " is not changed by the action";
    for (std::size_t k = 0; k < after_kills.size(); ++k) {
      SCOPED_TRACE("killed at write " + std::to_string(k + 1));
      ASSERT_EQ(after_kills[k].size(), c.keys.size()) << "the store cannot be opened";
      std::string mix;
      for (std::size_t i = 0; i < c.keys.size(); ++i)
        mix += " " + c.keys[i] +
               (after_kills[k][i] == before[i] ? " as before" : after_kills[k][i] == after[i] ? " as after" : " neither");
      EXPECT_TRUE(after_kills[k] == before || after_kills[k] == after) << "stored:" << mix;
    }
  }
}

}  // namespace
