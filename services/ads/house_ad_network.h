// The stand-in ad network: it serves house ads for the game itself, so the
// game's ad code runs for real on a desktop.
//
// - Initialisation and loads complete `initialise_delay` / `load_delay`
//   game seconds after they were asked for, at the network's turn in the
//   frame (the poll_async step). Their outcomes are settings; a script can
//   set the outcome of each unit's next loads to complete (a load already
//   under way counts), so headless runs are scripted.
// - A shown full-screen ad opens at the next turn (opened, impression
//   recorded, paid), counts down `full_screen_seconds` of real time (when
//   the countdown runs; headless it waits for the script), then a rewarded
//   ad reports its reward. Closing it (the close button, or `close_shown`)
//   reports closed; `finish_shown` runs it to its end first.
// - Banners draw at their position (house_ad_layer.h) once loaded, at a
//   size fixed when they were made (banner_size.h).
//
// Made once per world, after the world and before the first scene is
// built: it adds itself to the world's systems and as its ad_network
// service, and must outlive every frame of the world. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "services/ads/ad_network.h"
#include "services/ads/ad_units.h"

namespace services {

struct load_outcome {
  enum class kind { ok, error, never };
  kind what = kind::ok;
  std::string error_text;  // for kind::error

  static load_outcome ok() { return {}; }
  static load_outcome error(std::string text) { return {kind::error, std::move(text)}; }
  static load_outcome never() { return {kind::never, {}}; }
  bool operator==(const load_outcome&) const = default;
};

// "ok", "error TEXT" (TEXT may hold spaces; it may not be empty) or "none";
// nothing for anything else.
std::optional<load_outcome> parse_load_outcome(std::string_view text);
// The same words back.
std::string describe(const load_outcome& o);

struct house_ad_settings {
  double initialise_delay = 0.5;  // game seconds
  double load_delay = 0.5;        // game seconds
  bool initialise_succeeds = true;
  load_outcome default_outcome;   // for loads no script speaks for
  // Per unit, before default_outcome.
  std::map<std::string, load_outcome, std::less<>> unit_outcomes;
  // Whether a shown ad counts down by itself; off headless, where the
  // script ends it.
  bool countdown_runs = true;
  double full_screen_seconds = 5.0;  // real seconds
  ad_units units;
  reward earned{1.0, "coins"};
  ad_value paid{0, "USD"};  // house ads earn nothing
};

// A full-screen ad on the screen, for drawing.
struct shown_ad_view {
  std::string unit;
  bool rewarded = false;
  double seconds_total = 0.0;
  double seconds_left = 0.0;  // 0 once counted down
  bool reward_earned = false;
};

// A banner that has an ad to show, for drawing and tapping.
struct banner_on_screen {
  std::uint64_t id = 0;
  std::string unit;
  ad_size size;
  ad_position position = ad_position::bottom;
};

class house_ad_network final : public ad_network, public engine::world_system {
 public:
  explicit house_ad_network(engine::world& w, house_ad_settings settings = {});
  ~house_ad_network() override;
  house_ad_network(const house_ad_network&) = delete;
  house_ad_network& operator=(const house_ad_network&) = delete;

  // ---- ad_network ----
  void set_ios_app_pause_on_background(bool on) override { ios_pause_ = on; }
  void set_raise_events_on_main_thread(bool on) override { main_thread_events_ = on; }
  void initialize(engine::object_ref owner, initialization_handler done) override;
  void set_application_volume(float volume) override;
  void open_ad_inspector(engine::object_ref owner, inspector_handler done) override;
  void load_rewarded(engine::object_ref owner, std::string_view unit_id, const ad_request& request,
                     load_handler<rewarded_ad> done) override;
  void load_interstitial(engine::object_ref owner, std::string_view unit_id,
                         const ad_request& request, load_handler<interstitial_ad> done) override;
  ad_size anchored_adaptive_banner_size(int width) override;
  std::shared_ptr<banner_view> create_banner_view(engine::object_ref owner, std::string_view unit_id,
                                                  ad_size size, ad_position position) override;

  // The network's turn in the frame: completes what is due.
  void poll_async(engine::world& w) override;

  // ---- scripting: the automation's `ad` commands ----
  const house_ad_settings& settings() const { return settings_; }
  // Queued: the unit's next loads to complete take these, in order.
  void script_load(std::string_view unit_id, load_outcome o);
  // The initialisation under way, or the next one.
  void script_initialisation(bool succeeds) { next_initialisation_ = succeeds; }
  // The next full-screen ad to open fails to show instead (an ad asked to
  // show but not yet opened counts).
  void script_show_failure(std::string text) { show_failures_.push_back(std::move(text)); }

  // ---- the player's and the script's hands on the shown ad ----
  // Each acts at once (the ad opens first if it has not yet) and is false
  // when no full-screen ad is being shown.
  bool finish_shown();  // to its end: the reward where it has one, then closed
  bool close_shown();   // closed now; no reward unless the countdown has ended
  bool click_shown();   // the player tapped the ad itself
  void click_banner(std::uint64_t id);

  // ---- what is on the screen ----
  std::optional<shown_ad_view> shown_ad() const;
  std::vector<banner_on_screen> visible_banners() const;
  bool inspector_open() const { return inspector_open_; }
  void close_inspector() { inspector_open_ = false; }
  // The inspector's lines: initialisation, loads under way, scripted
  // outcomes, the shown ad, the banners.
  std::vector<std::string> status_lines() const;

  bool ios_app_pause_on_background() const { return ios_pause_; }
  bool events_on_main_thread() const { return main_thread_events_; }
  float application_volume() const { return volume_; }

 private:
  struct ad_state;
  template <class Face>
  class house_ad;
  class house_rewarded_ad;
  class house_interstitial_ad;
  class house_banner_view;
  struct showing;
  struct pending_call {
    double due;
    std::function<void()> run;
  };
  struct pending_load {
    std::uint64_t order;
    std::string unit;
    double due;
    bool parked = false;  // its outcome was "never"
    std::function<void(const load_outcome&)> complete;
  };

  double now() const;
  load_outcome take_outcome(const std::string& unit);
  void start_load(std::string unit, std::function<void(const load_outcome&)> complete);
  template <class House, class Ad>
  void load_full_screen(engine::object_ref owner, std::string_view unit_id, load_handler<Ad> done,
                        bool rewarded);
  response_info next_response(const std::string& unit);
  void show(std::shared_ptr<full_screen_ad> face, ad_state& state,
            std::function<void(const reward&)> earned);
  void load_banner(const std::shared_ptr<house_banner_view>& banner);
  void run_due_calls();
  void complete_loads();
  void advance_shown();
  bool open_shown();
  void earn_shown();
  void close_shown_now();
  bool shown_is(std::uint64_t serial) const;
  bool has_shown();
  void record_banner_impressions();

  engine::world& world_;
  house_ad_settings settings_;
  // Ads check this before they touch the network, which may be gone.
  std::shared_ptr<house_ad_network*> self_;
  bool ios_pause_ = false;
  bool main_thread_events_ = false;
  float volume_ = 1.0f;
  enum class init_state { not_started, under_way, done, failed } init_ = init_state::not_started;
  std::optional<bool> next_initialisation_;
  std::vector<pending_call> calls_;
  std::vector<pending_load> loads_;
  std::uint64_t next_order_ = 1;
  std::uint64_t next_response_ = 1;
  std::map<std::string, std::deque<load_outcome>, std::less<>> scripted_;
  std::deque<std::string> show_failures_;
  std::unique_ptr<showing> shown_;
  std::uint64_t next_serial_ = 1;
  std::vector<std::weak_ptr<house_banner_view>> banners_;
  std::uint64_t next_banner_ = 1;
  bool inspector_open_ = false;
};

}  // namespace services
