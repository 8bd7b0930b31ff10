// What the player sees when the game cannot keep what they do: every write
// the store does not keep is undone at once and the player is told; one
// action's keys are kept together or not at all; a launch that cannot
// write plays with what is stored and says so; damaged values are kept
// aside. Through the real binary, against a real database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;
using app_test::lines_of;
using app_test::run_game;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Prize 5 held twice, stage 2 open, 1000 coins.
const std::string counts = repeat("-1,", 5) + "2," + repeat("-1,", 194);
const std::string unlocks = "1,1," + repeat("0,", 18);

struct save_failures : ::testing::Test {
  std::string data;
  void SetUp() override {
    data = app_test::fresh_data_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    const auto r = game({}, "pref-set MONEY text 1000\npref-set A text " + counts + "\npref-set L text " + unlocks + "\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
  }
  void TearDown() override {
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(data);
  }
  fs::path database() const { return fs::path(data) / "prefs.sqlite3"; }
  // The game headless on the folder, behind an optional wrapper command
  // (prlimit, setpriv).
  app_test::run_result game(std::vector<std::string> command, const std::string& script) {
    command.push_back(app_test::game_binary());
    for (const std::string& a : {std::string("--headless"), std::string("--lang"), std::string("en"),
                                 std::string("--data-dir"), data, std::string("--script"), std::string("-")})
      command.push_back(a);
    return app_test::run_program(command, script);
  }
  std::vector<std::string> stored(const std::vector<std::string>& keys) {
    std::string script;
    for (const auto& k : keys) script += "pref " + k + "\n";
    return lines_of(game({}, script).out);
  }
  void sql(sqlite3* db, const char* statement) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  }
};

// Another process holds the database's write lock for the whole run, so
// every write fails: each action is undone and counted, the notice is up.
TEST_F(save_failures, every_action_the_store_does_not_keep_is_undone_and_told) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(database().c_str(), &other), SQLITE_OK);
  sql(other, "BEGIN IMMEDIATE");
  const auto r = game({},
                      "call ikerude.kakin1\nget ikerude.money\nget save_notice.failures\n"
                      "set dosimo.matumoto 1\ncall col.kae5\nget ikerude.money\nget dosimo.gomi[5]\n"
                      "load stage1\ncall gui.kesi\nget ikerude.money\nfind Canvas/first\n"
                      "set ransu.gomi[5] 3\ncall ransu.ha\nget ransu.gomi[5]\n"
                      "get save_notice.failures\nget save_notice.kind\nget save_notice.message\n");
  sql(other, "ROLLBACK");
  sqlite3_close(other);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> expected = {
      "1000", "1",                                    // a coin pack
      "1000", "2",                                    // a sale
      "1000", "first Untagged active 540 960 0",      // a payment: the start panel stays
      "2",                                            // a catch
      "4", "0",
      "Your data could not be saved,\\nso what you just did has been undone.\\n\\n"
      "Please check the free disk space\\nand that the game's folder\\ncan be written to."};
  EXPECT_EQ(lines_of(r.out), expected);
  EXPECT_EQ(stored({"MONEY", "A"}), (std::vector<std::string>{"1000", counts}));
}

// A sale's coins and prize, a catch's counts and unlocks: when the store
// refuses the second key, the first is not kept either.
TEST_F(save_failures, one_action_changes_both_of_its_keys_or_neither) {
  struct refusal_case {
    const char* name;
    const char* refused_key;
    const char* script;
    const char* shown;
  };
  const refusal_case cases[] = {
      {"a sale whose prize counts are refused", "A",
       "set dosimo.matumoto 1\ncall col.kae5\nget ikerude.money\nget dosimo.gomi[5]\n", "1000,2"},
      {"a catch whose unlock is refused", "L",
       "load stage1\nset ransu.gomi[5] 3\nset ransu.lomi[1] 0\nset ransu.lomi[2] 1\ncall ransu.ha\n"
       "get ransu.gomi[5]\nget ransu.lomi[2]\n",
       "2,0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database().c_str(), &db), SQLITE_OK);
    const std::string refuse = std::string("WHEN NEW.key = '") + c.refused_key +
                               "' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END";
    sql(db, ("CREATE TRIGGER refuse_update BEFORE UPDATE ON prefs " + refuse).c_str());
    sql(db, ("CREATE TRIGGER refuse_insert BEFORE INSERT ON prefs " + refuse).c_str());
    sqlite3_close(db);
    const auto r = game({}, c.script);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string shown;
    for (const auto& line : lines_of(r.out)) shown += (shown.empty() ? "" : ",") + line;
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(stored({"MONEY", "A", "L"}), (std::vector<std::string>{"1000", counts, unlocks}));
    ASSERT_EQ(sqlite3_open(database().c_str(), &db), SQLITE_OK);
    sql(db, "DROP TRIGGER refuse_update");
    sql(db, "DROP TRIGGER refuse_insert");
    sqlite3_close(db);
  }
}

// A full disk (a file size limit of nothing) or a read-only folder at
// launch: the game plays with what is stored, says it cannot save, and
// writes nothing over it.
TEST_F(save_failures, a_launch_that_cannot_write_plays_with_what_is_stored) {
  struct launch_case {
    const char* name;
    std::vector<std::string> wrapper;
    bool read_only_folder;
  };
  // Permissions do not bind root, so a root run plays as nobody there; the
  // folder and the database are opened to others for reading.
  std::vector<std::string> as_player;
  if (geteuid() == 0) as_player = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  const launch_case cases[] = {
      {"full disk", {"/usr/bin/prlimit", "--fsize=0"}, false},
      {"read-only folder", as_player, true},
  };
  const std::string script =
      "get ikerude.money\nget dosimo.lomi[1]\nget save_notice.can_save\nget save_notice.kind\n"
      "call ikerude.kakin1\nget ikerude.money\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    using p = fs::perms;
    if (c.read_only_folder) {
      fs::permissions(fs::path(data).parent_path(), p::others_exec, fs::perm_options::add);
      for (const auto& f : fs::directory_iterator(data)) fs::permissions(f.path(), p::others_read, fs::perm_options::add);
      fs::permissions(data, p::owner_read | p::owner_exec | p::others_read | p::others_exec);
    }
    const auto r = game(c.wrapper, script);
    fs::permissions(data, p::owner_all);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(lines_of(r.out), (std::vector<std::string>{"1000", "1", "false", "1", "1000"}));
    EXPECT_NE(r.err.find("saving is not possible"), std::string::npos) << r.err;
    EXPECT_EQ(stored({"MONEY", "A", "L"}), (std::vector<std::string>{"1000", counts, unlocks}));
  }
}

// A file size limit reached while playing (the write-ahead log grows with
// each write): writes start failing, the game goes on, and what it shows
// is what is stored.
TEST_F(save_failures, a_file_size_limit_fails_writes_and_never_kills_the_game) {
  // Room for the log's 32 KiB index, and for a few writes to the log.
  const auto limit = std::max<std::uintmax_t>(fs::file_size(database()), 32 * 1024) + 16 * 1024;
  std::string script;
  for (int i = 0; i < 40; ++i) script += "call ikerude.kakin1\n";
  script += "get ikerude.money\nget save_notice.failures\n";
  const auto r = game({"/usr/bin/prlimit", "--fsize=" + std::to_string(limit)}, script);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto out = lines_of(r.out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_GT(std::stoi(out[1]), 0) << "the limit was never reached";
  EXPECT_LT(std::stoi(out[1]), 40) << "no write was kept at all";
  EXPECT_EQ(stored({"MONEY"}), std::vector<std::string>{out[0]});
}

// A balance or table stored as a number is damaged like any other: kept
// aside under KEY.damaged, logged, and replaced by its first-run value.
TEST_F(save_failures, a_value_stored_with_the_wrong_type_is_kept_aside_and_logged) {
  struct wrong_type_case {
    const char* key;
    const char* stored_as;  // pref-set type and value
    const char* now;        // what the key holds after the menu loaded
  };
  const std::string first_run_counts = repeat("-1,", 200);
  const std::string first_run_unlocks = "1," + repeat("0,", 19);
  const wrong_type_case cases[] = {
      {"MONEY", "int 7500", "1500"},
      {"A", "float 2.5", first_run_counts.c_str()},
      {"L", "int 3", first_run_unlocks.c_str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string key = c.key;
    const auto r = game({}, "pref-set " + key + " " + c.stored_as + "\nload saisyo\nlog\npref " + key +
                                ".damaged\npref " + key + "\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto out = lines_of(r.out);
    ASSERT_GE(out.size(), 2u);
    const std::string value = std::string(c.stored_as).substr(std::string(c.stored_as).find(' ') + 1);
    EXPECT_EQ(out[out.size() - 2], value);
    EXPECT_EQ(out.back(), c.now);
    bool logged = false;
    for (const auto& line : out) logged = logged || line.find("\"" + key + "\" is damaged") != std::string::npos;
    EXPECT_TRUE(logged);
  }
}

}  // namespace
