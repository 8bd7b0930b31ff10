// The automation against the real game binary: what QA and players' tools see.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
                            {"  250  ", "250"},        {"1.234568E+07", "12345680"},
                            {"1e+07", "10000000"},     {"3e+09", "3000000000"}};
  std::string script;
  for (auto& c : cases) script += std::string("pref-set MONEY text ") + c[0] + "\nload saisyo\nget ikerude.money\n";
  const auto r = run(script);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto out = lines_of(r.out);
  ASSERT_EQ(out.size(), std::size(cases));
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], cases[i][1]) << cases[i][0];
}

// At balances a float could not hold to the coin, each grant, sale and
// payment moves the balance by exactly its amount, on the label and in the
// store. At the most the balance holds, a grant adds nothing and a sale
// keeps its prize; a payment still goes through.
TEST_F(game_run, coins_are_exact_at_every_balance) {
  const long long most = 999999999999999;
  struct balance_case {
    long long before;
    bool full;  // the grant and the sale do not fit
  };
  const balance_case cases[] = {{16777216, false},   {16777217, false},        {268435456, false},
                                {3000000000, false}, {most - 7520, false},     {most, true}};
  std::string script;
  for (const auto& c : cases)
    script += "pref-set MONEY text " + std::to_string(c.before) +
              "\nload saisyo\nget ikerude.kane\ncall ikerude.kakin4\nget ikerude.money\n"
              "set dosimo.gomi[1] 1\ncall col.kae\nget ikerude.money\nget dosimo.gomi[1]\n"
              "load stage1\ncall gui.kesi\nframes 1\nget gui.kane\npref MONEY\n";
  const auto r = run(script, {"--lang", "en"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto out = lines_of(r.out);
  ASSERT_EQ(out.size(), 6 * std::size(cases)) << r.out;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const balance_case& c = cases[i];
    SCOPED_TRACE(c.before);
    const long long granted = c.full ? c.before : c.before + 7500;  // kakin4
    const long long sold = c.full ? granted : granted + 20;         // prize 1 sells for 20
    const std::string* o = &out[6 * i];
    EXPECT_EQ(o[0], "Coin:" + std::to_string(c.before));
    EXPECT_EQ(o[1], std::to_string(granted));
    EXPECT_EQ(o[2], std::to_string(sold));
    EXPECT_EQ(o[3], c.full ? "1" : "0");
    EXPECT_EQ(o[4], "Coin:" + std::to_string(sold - 100));
    EXPECT_EQ(o[5], std::to_string(sold - 100));
  }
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

// Fields whose names start with "_" load from the scenes like any other
// and answer to the automation: the belts of stages 2, 6 and 9 push with
// their scenes' force (20, not the default 50), and the stage screen's
// safe-area panel remembers the area it was fitted to.
TEST_F(game_run, fields_named_with_a_leading_underscore_load_and_answer) {
  const auto r = run("load stage1\nget SAFE._lastSafeArea\nload stage2\nget aoi._forcePower\n"
                     "load stage6\nget aoi._forcePower\nload stage9\nget aoi._forcePower\n",
                     {"--safe-area", "0,100,1080,1700"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> expected = {"0,100,1080,1700", "20", "20", "20"};
  EXPECT_EQ(lines_of(r.out), expected);
}

// What reaches the log from a settings file or a script is escaped and cut,
// so that a line of either cannot forge log lines or drive the terminal.
TEST_F(game_run, settings_lines_and_script_lines_reach_the_log_escaped) {
  std::filesystem::create_directories(data);
  std::ofstream(std::filesystem::path(data) / "network.conf")
      << "server = https://127.0.0.1:1\n"
      << "\x1b[2Jhijack\r = \x07\xff\n"
      << "[info] forged line\\\n"
      << std::string(300, 'z') << "\n";
  const auto r = run("log\nget gui\x1b]0;t\x07.kane\n");
  EXPECT_EQ(r.exit_code, 1);
  std::vector<std::string> skipped;
  for (const std::string& line : lines_of(r.out))
    if (line.find(": skipped line ") != std::string::npos) skipped.push_back(line.substr(line.find(": skipped line ")));
  // The log answers write a backslash as \\ (docs/automation.md).
  const std::vector<std::string> expected = {
      ": skipped line 2: \"\\\\x1b[2Jhijack\\\\x0d = \\\\x07\\\\xff\" (keys are server and ca)",
      ": skipped line 3: \"[info] forged line\\\\x5c\" (keys are server and ca)",
      ": skipped line 4: \"" + std::string(200, 'z') + "...(300 bytes)\" (keys are server and ca)"};
  EXPECT_EQ(skipped, expected) << r.out;
  EXPECT_NE(r.err.find("error: line 2: get gui\\x1b]0;t\\x07.kane: "), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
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

namespace {

// frame-times counts the frames since it was last asked, with times that
// are real durations in order; asking again starts a new count.
TEST_F(game_run, frame_times_count_the_frames_since_the_last_ask) {
  const auto r = run("frame-times\nframes 30\nframe-times\nframe-times\nseconds 1\nframe-times\nframe-times extra\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("usage: frame-times"), std::string::npos) << r.err;
  const auto out = lines_of(r.out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].rfind("frames ", 0), 0u) << out[0];
  std::istringstream line(out[1]);
  std::string frames, median, p95, worst;
  std::size_t count = 0;
  double m = -1, p = -1, w = -1;
  line >> frames >> count >> median >> m >> p95 >> p >> worst >> w;
  EXPECT_EQ(frames + median + p95 + worst, "framesmedianp95worst") << out[1];
  EXPECT_EQ(count, 30u);
  EXPECT_GE(m, 0.0);
  EXPECT_LE(m, p);
  EXPECT_LE(p, w);
  EXPECT_EQ(out[2], "frames 0 median 0.000 p95 0.000 worst 0.000");
  EXPECT_EQ(out[3].rfind("frames 60 ", 0), 0u) << out[3];
}

}  // namespace
