// The automation's `ad` commands.
#include <sstream>

#include "ads_world.h"
#include "services/ads/ad_commands.h"

namespace {

using strings = std::vector<std::string>;

// The commands are added after make_network(), since the network pointer is null until then. The
// automation works on the same world as the fixture, so its "seconds" and "frames" lines also move
// the ads on.
class ad_commands : public ads_test::ads_world {
 protected:
  void SetUp() override {
    make_network();
    services::add_ad_commands(script, *network);
  }

  // Returns what the line printed. A refused line throws engine::command_error, which passes
  // through to the caller.
  std::string run(std::string_view line) {
    std::ostringstream out;
    script.run_line(line, out);
    return out.str();
  }

  engine::automation script{w};
};

// The status lists the units in an order of its own, not that of the commands. All words after
// "error" form the message, spaces included.
TEST_F(ad_commands, next_names_the_four_units) {
  run("ad next REWARD error No fill");
  run("ad next REWARD2 none");
  run("ad next INTER ok");
  run("ad next BANNER error Network error");
  EXPECT_EQ(run("ad status"), "initialisation not started\n"
                              "next " + std::string(services::banner_unit_id) + " error Network error\n"
                              "next " + std::string(services::interstitial_unit_id) + " ok\n"
                              "next " + std::string(services::rewarded_unit_id) + " error No fill\n"
                              "next " + std::string(services::rewarded_second_unit_id) + " none\n");
  load_rewarded();
  run("seconds 0.5");
  ASSERT_TRUE(load_error);
  EXPECT_EQ(load_error->message, "No fill");
}

// Finishing gives the reward before the close, while closing early gives none.
TEST_F(ad_commands, finish_close_and_fail_show_drive_the_shown_ad) {
  ready_rewarded();
  show_rewarded();
  run("ad finish");
  EXPECT_EQ(journal, (strings{"opened", "impression", "paid 0 USD", "reward 1 coins", "closed"}));

  journal.clear();
  load_rewarded();
  run("seconds 0.5");
  // Each load brings a new ad object without handlers, so its events must be recorded again before
  // it is shown.
  record_events(*rewarded);
  show_rewarded();
  run("frames 1");
  run("ad close");
  EXPECT_EQ(journal, (strings{"opened", "impression", "paid 0 USD", "closed"}));

  journal.clear();
  load_rewarded();
  run("seconds 0.5");
  record_events(*rewarded);
  // The failure is set before the show, and the ad then reports only that: it neither opens nor
  // counts an impression.
  run("ad fail-show Internal error");
  show_rewarded();
  run("frames 1");
  EXPECT_EQ(journal, (strings{"failed Internal error"}));
}

TEST_F(ad_commands, init_sets_the_outcome_of_the_start_under_way) {
  std::vector<bool> results;
  network->initialize(requester.handle(), [&](auto status) { results.push_back(bool(status)); });
  // The start is already under way here, so the command must reach it before its half second is
  // over.
  run("ad init fail");
  run("seconds 0.5");
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(ad_commands, refuse_what_they_cannot_do) {
  const char* wrong[] = {"ad finish", "ad close", "ad click",   // nothing is shown
                         "ad next REWARD3 ok", "ad next REWARD maybe", "ad next REWARD error",
                         "ad init yes", "ad fail-show", "ad", "ad dance"};
  for (const char* line : wrong) EXPECT_THROW(run(line), engine::command_error) << line;
  // An unchanged status shows that a line refused halfway, such as "ad next REWARD maybe", left no
  // outcome queued.
  EXPECT_EQ(run("ad status"), "initialisation not started\n") << "nothing was changed";
}

}  // namespace
