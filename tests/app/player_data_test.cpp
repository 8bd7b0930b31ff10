// The player's data folder as the game treats it: one game at a time on it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "child_process.h"

namespace {

using app_test::lines_of;
using app_test::run_game;

// A second game on the folder is refused before it touches anything, in the
// player's language, in a window as headless; the first plays on, and once
// it is gone (even killed) the folder is free again.
TEST(player_data, a_second_game_on_one_folder_is_refused_while_the_first_lives) {
  const std::string data = app_test::fresh_data_dir("folder_lock");
  app_test::live_game first({"--headless", "--data-dir", data, "--script", "-"});
  first.send("pref-set MONEY text 7500");
  first.send("echo ready");
  ASSERT_EQ(first.read_line(), "ready");

  struct refusal_case {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  };
  const refusal_case cases[] = {
      {"headless, English", {"--headless", "--lang", "en", "--script", "-"}, "Pelmo is already running."},
      {"headless, Japanese", {"--headless", "--lang", "ja", "--script", "-"}, "Pelmoはすでに起動しています。"},
      // With SDL's offscreen driver no message box can show; the text still goes out.
      {"window", {"--lang", "en", "--frames", "5"}, "Pelmo is already running."},
  };
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"--data-dir", data};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto second = run_game(args, "pref-set MONEY text 1500\n");
    EXPECT_EQ(second.exit_code, 3);
    EXPECT_EQ(second.out, "");
    EXPECT_NE(second.err.find(c.says), std::string::npos) << second.err;
    EXPECT_NE(second.err.find(data), std::string::npos) << second.err;
  }
  unsetenv("SDL_VIDEODRIVER");

  first.send("pref MONEY");
  EXPECT_EQ(first.read_line(), "7500");
  first.kill_hard();
  first.wait();
  const auto after = run_game({"--headless", "--data-dir", data, "--script", "-"}, "pref MONEY\n");
  EXPECT_EQ(after.exit_code, 0) << after.err;
  EXPECT_EQ(lines_of(after.out), std::vector<std::string>{"7500"});
  std::filesystem::remove_all(data);
}

}  // namespace

namespace {

// A folder where the game expects a file of the player's (the network
// settings in the data folder, a script) is reported like any unreadable
// file; the game never stops on it.
TEST(player_data, a_folder_where_a_file_should_be_is_reported_and_the_game_goes_on) {
  const std::string data = app_test::fresh_data_dir("folder_for_file");
  std::filesystem::create_directories(std::filesystem::path(data) / "network.conf");
  const auto settings = run_game({"--headless", "--data-dir", data, "--script", "-"}, "echo playing\n");
  EXPECT_EQ(settings.exit_code, 0) << settings.err;
  EXPECT_EQ(lines_of(settings.out), std::vector<std::string>{"playing"});
  EXPECT_NE(settings.err.find("network.conf: it is a folder"), std::string::npos) << settings.err;

  const auto script = run_game({"--headless", "--data-dir", data, "--script", data}, "");
  EXPECT_EQ(script.exit_code, 1);
  EXPECT_NE(script.err.find("cannot read " + data + ": it is a folder"), std::string::npos) << script.err;
  std::filesystem::remove_all(data);
}

}  // namespace
