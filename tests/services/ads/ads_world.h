// A headless world with the house-ad network and an object that asks for
// ads, plus a journal that the handlers write what happens into.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/testing/test_runtime.h"
#include "services/ads/house_ad_network.h"

namespace ads_test {

// As a headless run has it: loads succeed after 0.5 game s, nothing counts
// down by itself.
inline services::house_ad_settings scripted_settings() {
  services::house_ad_settings s;
  s.countdown_runs = false;
  return s;
}

class ads_world : public ::testing::Test {
 protected:
  ads_world() { engine::set_log_echo(false); }
  ~ads_world() override { engine::take_log_lines(); }

  void make_network(services::house_ad_settings s = scripted_settings()) {
    if (network) w.remove_system(*network);  // the world would call it after it is gone
    network = std::make_unique<services::house_ad_network>(w, std::move(s));
  }

  // Writes every event of the ad into the journal.
  template <class Ad>
  void record_events(Ad& ad) {
    ad.events.paid = [this](const services::ad_value& v) {
      journal.push_back("paid " + std::to_string(v.value_micros) + " " + v.currency_code);
    };
    ad.events.impression_recorded = [this] { journal.push_back("impression"); };
    ad.events.clicked = [this] { journal.push_back("clicked"); };
    ad.events.full_screen_opened = [this] { journal.push_back("opened"); };
    ad.events.full_screen_closed = [this] { journal.push_back("closed"); };
    if constexpr (requires { ad.events.full_screen_failed; })
      ad.events.full_screen_failed = [this](const services::ad_error& e) {
        journal.push_back("failed " + e.message);
      };
  }

  // Asks for a rewarded ad; the result lands in `rewarded` or `load_error`.
  void load_rewarded(std::string_view unit = services::rewarded_unit_id) {
    network->load_rewarded(requester.handle(), unit, {},
                           [this](std::shared_ptr<services::rewarded_ad> ad, std::optional<services::ad_error> e) {
                             ++completions;
                             rewarded = std::move(ad);
                             load_error = std::move(e);
                           });
  }

  // A rewarded ad loaded and its events recorded.
  void ready_rewarded() {
    load_rewarded();
    rt.seconds(0.5);
    ASSERT_TRUE(rewarded);
    record_events(*rewarded);
  }

  void show_rewarded() {
    rewarded->show([this](const services::reward& r) {
      journal.push_back("reward " + std::to_string(int(r.amount)) + " " + r.type);
    });
  }

  engine::testing::test_runtime rt;
  engine::world& w = rt.start();
  engine::object& requester = w.create_object("requester");
  std::unique_ptr<services::house_ad_network> network;
  std::vector<std::string> journal;
  int completions = 0;
  std::shared_ptr<services::rewarded_ad> rewarded;
  std::optional<services::ad_error> load_error;
};

}  // namespace ads_test
