// The menu's behaviours in a headless game world (../game_world.h) with the
// stand-in review store, scripted, and small readers for what a player
// sees. `menu` is the fixture scene of tests/fixtures/templates/
// menu_screen.json; `saisyo` is the game's own menu (with game_paths()).
#pragma once

#include <string>

#include "../game_world.h"
#include "tests/game/menu/menu_network.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "services/ads/house_ad_network.h"
#include "services/review/stand_in_review_store.h"

namespace menu_test {

class menu_world : public game_test::game_world {
 public:
  explicit menu_world(const std::string& tag, std::string language = "en",
                      engine::asset_paths paths = engine::testing::fixture_paths())
      : game_world(tag, std::move(language), std::move(paths)),
        review(w(), services::stand_in_review_store::presentation::scripted),
        ads(w(), headless_ads()),
        outside(w(), store) {}
  ~menu_world() {
    // The advertising object's banner and handlers go before the network.
    w().destroy_all_objects();
    w().remove_system(ads);
  }

  // As a headless run has it: a shown ad waits for the test.
  static services::house_ad_settings headless_ads() {
    services::house_ad_settings s;
    s.countdown_runs = false;
    return s;
  }

  // Progress as a player who caught these prizes (count per prize number)
  // with these stages open.
  void store_progress(const std::vector<std::pair<int, int>>& counts, std::vector<int> open_stages = {1}) {
    std::string a, l;
    for (int i = 0; i < 200; ++i) {
      int n = -1;
      for (auto [prize, count] : counts)
        if (prize == i) n = count;
      a += std::to_string(n) + ",";
    }
    for (int i = 0; i < 20; ++i) {
      bool open = false;
      for (int s : open_stages) open = open || s - 1 == i;
      l += open ? "1," : "0,";
    }
    store.set_text("A", a);
    store.set_text("L", l);
  }

  std::string text(const std::string& path) {
    engine::object* o = w().find_path(path);
    auto* l = o ? o->get<engine::ui::text_label>() : nullptr;
    return l ? l->text() : "<no label " + path + ">";
  }
  std::string sprite(const std::string& path) {
    engine::object* o = w().find_path(path);
    auto* i = o ? o->get<engine::ui::image>() : nullptr;
    return i ? i->sprite().to_field_text() : "<no image " + path + ">";
  }
  // Shown by its own flag: a part of a closed panel is still "shown" when
  // the panel opens.
  bool shown(const std::string& path) {
    engine::object* o = w().find_path(path);
    return o && o->active_self();
  }
  void call(const char* class_name, const char* op) { w().call_operation(nullptr, class_name, op); }

  services::stand_in_review_store review;
  services::house_ad_network ads;
  menu_network outside;
};

}  // namespace menu_test
