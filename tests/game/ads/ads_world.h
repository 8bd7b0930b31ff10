// The game's own scenes (the menu "saisyo" and stage1) in a headless world
// with the house-ad network as a headless run has it: loads succeed 0.5
// game seconds after they are asked for and a shown ad waits for the test
// to finish or close it. The ad behaviours' shared state starts afresh.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../menu/menu_world.h"
#include "engine/ui/button.h"
#include "game/ads/ads_bootstrap.h"
#include "game/ads/coin_rewarded_ad.h"
#include "game/ads/bonus_rewarded_ad.h"
#include "services/ads/house_ad_network.h"

namespace ads_test {

inline services::house_ad_settings headless_settings() { return menu_test::menu_world::headless_ads(); }

class ads_world : public menu_test::menu_world {
 public:
  explicit ads_world(const std::string& tag, std::string language = "en",
                     services::house_ad_settings settings = headless_settings())
      : menu_world(tag, std::move(language), engine::testing::game_paths()) {
    pelmo::REWARD::rewardnow = true;
    pelmo::REWARD2::rewardnow2 = true;
    pelmo::AD::_isInitialized.value.reset();
    // The menu world's network serves the game; this one, made after it,
    // replaces it as the world's ad network.
    w().remove_system(ads);
    network = std::make_unique<services::house_ad_network>(w(), std::move(settings));
  }
  ~ads_world() {
    w().destroy_all_objects();
    w().remove_system(*network);
  }

  // A player's tap on the button of that name.
  void tap(const std::string& name) {
    engine::object* o = w().find_any(name);
    ASSERT_NE(o, nullptr) << name;
    o->get<engine::ui::button>()->click();
  }
  std::string label_of(const std::string& button) {
    engine::object* o = w().find_any(button);
    return o && !o->children().empty() ? text(o->children().front()->path()) : "<no " + button + ">";
  }
  bool cover_shown(const std::string& name) {
    engine::object* o = w().find_any(name);
    return o && o->active_self();
  }
  // Log lines (of either level) since the last call that contain `part`.
  std::vector<std::string> lines_with(const std::string& part) {
    std::vector<std::string> out;
    for (auto& l : engine::take_log_lines())
      if (l.text.find(part) != std::string::npos) out.push_back(l.text);
    return out;
  }
  std::string stored_money() { return store.get_text("MONEY", "<absent>"); }

  std::unique_ptr<services::house_ad_network> network;
};

}  // namespace ads_test
