// The automation against the real game binary: what QA and players' tools see.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "child_process.h"

using app_test::fresh_data_dir;
using app_test::run_game;

namespace {

using app_test::lines_of;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct game_run : ::testing::Test {
  std::string data;
  void SetUp() override {
    data = fresh_data_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { std::filesystem::remove_all(data); }
  app_test::run_result run(const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--data-dir", data, "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_game(args, script);
  }
};

TEST_F(game_run, a_first_start_stores_the_first_run_data) {
  const auto r = run("scene\npref A\npref L\npref ni\npref MONEY\nget dosimo.lomi\nget ikerude.money\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> expected = {
      "saisyo", repeat("-1,", 200), "1," + repeat("0,", 19), "", "1500",
      "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "1500"};
  EXPECT_EQ(lines_of(r.out), expected);
}

TEST_F(game_run, stored_balances_read_back_through_the_menu) {
  const char* cases[][2] = {{"1500", "1500"},          {"9999999", "9999999"},
                            {"12345678", "12345678"},  {"16777216", "16777216"},
                            {"  250  ", "250"},        {"1.234568E+07", "12345680"}};
  std::string script;
  for (auto& c : cases) script += std::string("pref-set MONEY text ") + c[0] + "\nload saisyo\nget ikerude.money\n";
  const auto r = run(script);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto out = lines_of(r.out);
  ASSERT_EQ(out.size(), std::size(cases));
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], cases[i][1]) << cases[i][0];
}

TEST_F(game_run, a_stage_catch_write_stores_both_tables) {
  const auto r = run(
      "load stage1\nset ransu.gomi[199] 1\nset ransu.lomi[1] 1\ncall ransu.ha\npref A\npref L\n"
      "load saisyo\nget dosimo.lomi[1]\nget dosimo.gomi[199]\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto out = lines_of(r.out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], repeat("-1,", 199) + "1,");
  EXPECT_EQ(out[1], "1,1," + repeat("0,", 18));
  EXPECT_EQ(out[2], "1");
  EXPECT_EQ(out[3], "1");
}

TEST_F(game_run, values_are_kept_exactly_and_answers_are_one_line) {
  const auto r = run("pref-set note text  two  spaces \npref note\npref-set t text a\\b\n"
                     "pref t\npref-set n int -7\npref n\npref-set f float 0.1\npref f\npref missing\n"
                     "set dosimo.hozon x\nget dosimo.hozon\nfind data\nowner dosimo\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> expected = {" two  spaces ", "a\\\\b", "-7", "0.1", "<absent>",
                                             "x", "data Untagged active 0 0 0", "data"};
  EXPECT_EQ(lines_of(r.out), expected);
}

TEST_F(game_run, the_first_failing_command_stops_the_run_and_is_named) {
  struct fail_case {
    const char* line;
    const char* why;
  };
  const fail_case cases[] = {
      {"get dosimo.nothing", "dosimo has no field nothing"},
      {"get nobody.x", "no class nobody"},
      {"get dosimo.gomi[200]", "out of range"},
      {"set dosimo.stage many", "not a whole number"},
      {"call dosimo.fly", "dosimo has no operation fly"},
      {"bogus", "unknown command"},
      {"find nowhere", "no object"},
      {"load no_such_scene", "did not load"},
      {"pref-set k number 1", "int, float or text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto r = run(std::string("scene\n") + c.line + "\nscene\n");
    EXPECT_NE(r.exit_code, 0);
    EXPECT_EQ(lines_of(r.out), std::vector<std::string>{"saisyo"});  // nothing after the failure
    EXPECT_NE(r.err.find(std::string("line 2: ") + c.line), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
  }
}

TEST_F(game_run, a_write_survives_the_process_being_killed_right_after) {
  {
    app_test::live_game g({"--headless", "--data-dir", data, "--script", "-"});
    g.send("load stage1");
    g.send("set ransu.gomi[42] 3");
    g.send("call ransu.ha");
    g.send("scene");
    ASSERT_EQ(g.read_line(), "stage1");  // every command before it has run
    g.kill_hard();
    EXPECT_EQ(g.wait(), 128 + 9);
  }
  const auto r = run("load stage1\nget ransu.gomi[42]\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(lines_of(r.out), std::vector<std::string>{"3"});
}

TEST_F(game_run, bad_options_are_refused_with_a_message) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--lang", "fr"},
                                        {"--seed", "x"}, {"--frobnicate"}, {"--script"}}) {
    const auto r = run_game(args, "");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("usage: pelmo"), std::string::npos);
  }
}

}  // namespace
