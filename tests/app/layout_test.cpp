// Every screen of the game, in both languages, at the window's size and
// under a phone's safe area: no label spills from its box or fades into
// what lies behind it, no picture is squashed, and every touch target is a
// finger wide, clear of the others and of the banner, inside the safe area.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/host/engine_parts.h"
#include "engine/prefs/preference_store.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/text_label.h"
#include "game/data/coin_balance.h"
#include "game/registry.h"
#include "game/stage/catch_cards.h"
#include "screen_layout.h"

namespace {

struct device_case {
  const char* language;
  engine::screen_rect safe;  // of a 1080x1920 screen
};

// A game running inside the test process, with the engine parts, fonts and picture sheet that the
// layout check reads. Callers load a scene, bring it into the state they want with show_only,
// set_text and frames, then ask for faults, which describe the screen as it stands at that moment.
class game_screens {
 public:
  explicit game_screens(const device_case& d, engine::asset_paths paths = engine::testing::game_paths())
      : dir_(std::filesystem::temp_directory_path() / ("pelmo-layout-" + std::to_string(::getpid()))),
        rt_(std::move(paths)) {
    engine::set_log_echo(false);
    // The directory is named by process id alone, so each game_screens of this program uses the
    // same one in turn. It is emptied before the store opens, so nothing saved by the game before
    // carries over.
    std::filesystem::remove_all(dir_);
    store_.open(dir_);
    engine::register_engine_components(rt_.registry);
    pelmo::register_game_behaviours(rt_.registry);
    engine::world& w = rt_.start();
    // Language and safe area are set before any scene is loaded, so a screen is built for the
    // device from its first frame.
    w.platform().language = d.language;
    w.platform().safe_area = d.safe;
    w.platform().safe_area_overridden = true;
    w.set_service(&store_);
    parts_ = std::make_unique<engine::engine_parts>(w, true);
    auto atlas = engine::render::sprite_atlas::load(w.paths().generated, "atlas");
    EXPECT_TRUE(atlas);
    atlas_.emplace(std::move(*atlas));
  }
  ~game_screens() {
    // Taken down in the reverse of the order it was built: the objects, then the engine parts made
    // on the world, then the runtime, and last the files on disk.
    rt_.w().destroy_all_objects();
    parts_.reset();
    rt_.stop();
    std::filesystem::remove_all(dir_);
  }
  engine::world& w() { return rt_.w(); }
  void load(const std::string& scene) {
    w().load_scene(scene);
    rt_.frames(3);
    ASSERT_EQ(w().active_scene(), scene);
  }
  void frames(int n) { rt_.frames(n); }
  // Only `open` of `panels` shown (none: the screen under them).
  void show_only(const std::vector<std::string>& panels, const std::string& open) {
    // Exactly the panel whose path equals `open` is switched on. An empty `open` equals no path
    // and so closes them all, and panels not in the list keep their state. The frame afterwards
    // lets the change take effect before a check.
    for (const std::string& p : panels)
      if (engine::object* o = w().find_path(p)) o->set_active(p == open);
    rt_.frames(1);
  }
  std::vector<std::string> faults(const std::string& screen) {
    layout_test::screen_check check{w(), parts_->ui(), fonts_, *atlas_};
    std::vector<std::string> out = check.faults();
    // The same panel is checked in several states, so each fault carries the name of the state it
    // was found in.
    for (std::string& f : out) f = screen + ": " + f;
    return out;
  }
  void set_text(const std::string& path, const std::string& text) {
    if (engine::object* o = w().find_path(path))
      if (auto* l = o->get<engine::ui::text_label>()) l->set_text(text);
  }

 private:
  std::filesystem::path dir_;
  // Declared before rt_ and so destroyed after it: the world is given a bare pointer to this store
  // as a service.
  engine::preference_store store_;
  engine::testing::test_runtime rt_;
  std::unique_ptr<engine::engine_parts> parts_;
  engine::render::text_rasterizer fonts_;
  std::optional<engine::render::sprite_atlas> atlas_;
};

const std::vector<std::string> menu_panels = {"Canvas/dai",     "Canvas/motimono", "Canvas/option",  "Canvas/kakin",
                                              "Canvas/porisi",  "Canvas/koukoku",  "Canvas/bonus",   "Canvas/rate",
                                              "Canvas/rate2",   "Canvas/inter"};
const std::vector<std::string> stage_panels = {"Canvas/first", "Canvas/shop", "Canvas/keihin", "Canvas/honto"};

// Walks one menu through its states on one device and gathers the faults of all of them: the bare
// title, the title with the widest balance, each panel by itself, then the two panels with a
// rewarded button as they look while an ad loads.
std::vector<std::string> menu_faults(const device_case& d) {
  std::vector<std::string> out;
  const auto take = [&out](std::vector<std::string> f) { out.insert(out.end(), f.begin(), f.end()); };
  const bool ja = std::string(d.language) == "ja";
  game_screens g(d);

  g.load("saisyo");
  g.show_only(menu_panels, "");
  take(g.faults("menu title"));
  // The balance at its most: fifteen digits.
  const std::int64_t before = pelmo::coin_balance::money;
  // The balance is a static that belongs to no one game_screens, so the old value is put back
  // after the check. A frame runs after each change so that the label can follow it.
  pelmo::coin_balance::money = pelmo::coin_balance::most;
  g.frames(1);
  take(g.faults("menu title (largest balance)"));
  pelmo::coin_balance::money = before;
  g.frames(1);
  for (const std::string& panel : menu_panels) {
    g.show_only(menu_panels, panel);
    take(g.faults("menu " + panel));
  }
  // The rewarded buttons while their ad loads: the other label, and the
  // padlock on the corner.
  for (const char* shop_panel : {"Canvas/kakin", "Canvas/bonus"}) {
    const bool shop = std::string(shop_panel) == "Canvas/kakin";
    g.show_only(menu_panels, shop_panel);
    g.set_text(shop ? "Canvas/kakin/window/reward_button/label" : "Canvas/bonus/window/reward_button2/label",
               ja ? "広告\nロード中" : "Ad\nLoading");
    const std::string padlock = shop ? "Canvas/kakin/window/lock1" : "Canvas/bonus/window/lock2";
    // The list holds the padlock alone, so this switches it on and leaves the panel opened above
    // as it is. Passing menu_panels here would close that panel.
    g.show_only({padlock}, padlock);
    take(g.faults(std::string("menu ") + shop_panel + " (ad loading)"));
  }
  return out;
}

// The stage's counterpart of menu_faults: the start panel, bare play, play with the widest
// balance, each other panel, the shop while an ad loads, and last the cards and banner that appear
// during play.
std::vector<std::string> stage_faults(const device_case& d) {
  std::vector<std::string> out;
  const auto take = [&out](std::vector<std::string> f) { out.insert(out.end(), f.begin(), f.end()); };
  const bool ja = std::string(d.language) == "ja";
  game_screens g(d);

  g.load("stage1");
  g.show_only(stage_panels, "Canvas/first");
  take(g.faults("stage start"));
  g.show_only(stage_panels, "");
  take(g.faults("stage play"));
  // The balance at its most: fifteen digits.
  pelmo::coin_balance::money = pelmo::coin_balance::most;
  g.frames(1);
  take(g.faults("stage play (largest balance)"));
  for (const std::string& panel : stage_panels) {
    // Already checked above as "stage start".
    if (panel == "Canvas/first") continue;
    g.show_only(stage_panels, panel);
    take(g.faults("stage " + panel));
  }
  g.show_only(stage_panels, "Canvas/shop");
  g.set_text("Canvas/shop/card/reward_button/label17", ja ? "広告\nロード中" : "Ad\nLoading");
  g.show_only({"Canvas/shop/card/lock1"}, "Canvas/shop/card/lock1");
  take(g.faults("stage Canvas/shop (ad loading)"));
  // Catches with the longest prize names, a bag, and the banner of a lock.
  g.show_only(stage_panels, "");
  pelmo::coin_balance::money = 1000;
  // The operation takes 100 coins, as automation_test.cpp expects of it, which the 1000 set above
  // covers.
  g.w().call_operation(nullptr, "gui", "kesi");
  auto* cards = g.w().first<pelmo::catch_cards>();
  // The prize with the longest name differs by language, so the single catches are chosen by `ja`:
  // 14 and 28 in Japanese, 28 and 63 in English. The middle entry is one catch of three prizes.
  for (const std::vector<int>& items : {std::vector<int>{ja ? 14 : 28}, {1, 2, 3}, {ja ? 28 : 63}}) {
    cards->caught(items, true);
    g.frames(40);
  }
  cards->unlocked(2);
  g.frames(10);
  // One check after all the catches, so the cards still on the screen are judged together with the
  // lock's banner.
  take(g.faults("stage catches"));
  return out;
}

// In both languages, on the whole screen and under a phone's safe area.
void expect_clean_on_every_device(std::vector<std::string> (*faults_of)(const device_case&)) {
  const engine::screen_rect whole{0, 0, 1080, 1920}, phone{0, 120, 1080, 1720};
  // The function is called once per device and builds a new game each time, so no panel or text
  // left by one device reaches the next.
  for (const device_case& d : {device_case{"en", whole}, device_case{"ja", whole}, device_case{"en", phone},
                               device_case{"ja", phone}}) {
    SCOPED_TRACE(std::string(d.language) + (d.safe.y > 0 ? " under a safe area" : ""));
    const std::vector<std::string> faults = faults_of(d);
    // The faults are joined into one message, and EXPECT does not stop the loop, so a single run
    // lists every fault on all four devices.
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
  }
}

TEST(layout, menu_screens_fit_their_labels_and_keep_their_targets_clear) {
  expect_clean_on_every_device(menu_faults);
}

// The check itself, on a scene with one fault of each kind beside a
// control that has none.
TEST(layout, the_check_finds_each_kind_of_fault) {
  // The scene comes from the test fixtures, but the pictures come from the game, as the squashed
  // control draws the game's "arrow_left".
  engine::asset_paths paths = engine::testing::fixture_paths();
  paths.generated = engine::testing::game_paths().generated;  // the game's picture sheet
  game_screens g(device_case{"en", {0, 0, 1080, 1920}}, paths);
  g.load("layout_faults");
  const std::vector<std::string> faults = g.faults("fixture");
  struct expected {
    const char* fault;
  };
  // Each text is only the beginning of a fault, so measured values may vary: "drawn at 2." accepts
  // 2.1 as well as 2.9. Each must match exactly one fault, so a fault reported twice fails too.
  for (const expected& e : {expected{"Canvas/spill: \"A line far wider than its box\" needs"},
                            {"Canvas/pale/label: \"Pale\" stands out"},
                            {"Canvas/left and Canvas/right overlap"},
                            {"Canvas/tiny: a touch target of 30x30 dp, under 48 dp"},
                            {"Canvas/squashed: picture \"arrow_left\" drawn at 2."},
                            {"Canvas/crowd and Canvas/crowd2: their texts run into each other"},
                            {"Canvas/notch: outside the safe area"},
                            {"Canvas/low: under the banner"}}) {
    SCOPED_TRACE(e.fault);
    EXPECT_EQ(std::count_if(faults.begin(), faults.end(),
                            [&](const std::string& f) { return f.find(std::string("fixture: ") + e.fault) == 0; }),
              1);
  }
  // Nothing else: the roomy button is clean.
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  // Eight beginnings matched once each and eight faults in all leave no room for one reported on a
  // control that has none.
  EXPECT_EQ(faults.size(), 8u) << all;
}

TEST(layout, stage_screens_fit_their_labels_and_keep_their_targets_clear) {
  expect_clean_on_every_device(stage_faults);
}

}  // namespace
