// A preference store in a fresh folder, a fake clock and a recording
// display, and a notification service over them that can be made again as
// at a restart.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "services/notify/notification_service.h"
#include "services/notify/utc_text.h"

namespace notify_test {

class notify_world : public ::testing::Test {
 protected:
  notify_world() {
    engine::set_log_echo(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmo-notify-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder = pattern;
    restart();
  }
  ~notify_world() override {
    service.reset();
    store.close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    engine::take_log_lines();
  }

  // The game ends and starts again: a new store connection and service.
  void restart() {
    service.reset();
    store.close();
    ASSERT_TRUE(store.open(folder));
    service = std::make_unique<services::notification_service>(store, display, [this] { return clock; });
  }

  static services::utc_time at(std::string_view utc) { return *services::parse_utc(utc); }

  services::local_notification reminder(std::string title, std::string text, int number,
                                        std::chrono::seconds from_now) {
    return {std::move(title), std::move(text), "icon_0", "icon_1", number,
            std::chrono::floor<std::chrono::milliseconds>(clock) + from_now};
  }

  void register_bonus_channel() {
    service->register_channel({"rerud1", "rerud", services::notification_importance::high, "bonus"});
  }

  std::filesystem::path folder;
  services::utc_clock::time_point clock = at("2026-12-24T08:59:30Z") + std::chrono::microseconds(250'400);
  engine::preference_store store;
  services::recording_display display;
  std::unique_ptr<services::notification_service> service;
};

}  // namespace notify_test
