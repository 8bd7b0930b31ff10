/*
 * Plays the part of an advertising SDK inside the game: requests are queued and completed by
 * poll_async(), with outcomes taken from scripts or settings, while a shown ad moves through its
 * phases and banners record impressions. The game owns the ads it is given; they reach the network
 * through self_, which expires with it. Handlers run through fire() and may destroy ads or start
 * new requests, so state is changed before a handler runs and checked again after it. Loads and
 * calls are timed in game time, a shown ad's countdown in real time.
 */
#include "services/ads/house_ad_network.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "services/ads/banner_size.h"

namespace services {

namespace {

constexpr double due_slack = 1e-9;  // game time adds up 1/60 s steps
constexpr std::string_view adapter_name = "pelmo.house";

// Runs a handler the game gave, unless its owner is gone. The handler is
// copied first: it may replace itself or free the ad that holds it. What it
// throws is logged and goes no further, as for a behaviour's hooks.
template <class Handler, class... Args>
void fire(const engine::object_ref& owner, const Handler& handler, Args&&... args) {
  if (!owner || !handler) return;
  Handler copy = handler;
  try {
    copy(std::forward<Args>(args)...);
  } catch (const std::exception& e) {
    engine::log_error(std::string("ads: a handler failed: ") + e.what());
  } catch (...) {
    engine::log_error("ads: a handler failed");
  }
}

ad_error house_error(std::string message) { return {0, std::string(adapter_name), std::move(message)}; }

// Null once the network is gone: self_ holds the pointer, so the weak references the ads carry
// expire with it.
house_ad_network* live(const std::weak_ptr<house_ad_network*>& network) {
  const auto p = network.lock();
  return p ? *p : nullptr;
}

}  // namespace

// Reads what describe() writes: "error no fill" gives an error with the text "no fill", while
// "error " with nothing after it is refused like an unknown word.
std::optional<load_outcome> parse_load_outcome(std::string_view text) {
  if (text == "ok") return load_outcome::ok();
  if (text == "none") return load_outcome::never();
  constexpr std::string_view error_word = "error ";
  if (text.starts_with(error_word) && text.size() > error_word.size())
    return load_outcome::error(std::string(text.substr(error_word.size())));
  return std::nullopt;
}

std::string describe(const load_outcome& o) {
  switch (o.what) {
    case load_outcome::kind::ok: return "ok";
    case load_outcome::kind::never: return "none";
    case load_outcome::kind::error: return "error " + o.error_text;
  }
  return "ok";
}

// ---- the ads the network hands out -------------------------------------------

struct house_ad_network::ad_state {
  std::weak_ptr<house_ad_network*> network;
  engine::object_ref owner;
  response_info info;
  bool rewarded = false;
  bool used = false;  // shown, or asked to be
  bool destroyed = false;
};

// The part both kinds of full-screen ad share. An ad must be owned by a shared_ptr before
// show_with() is called, since shared_from_this() throws otherwise; load_full_screen() creates
// them that way.
template <class Face>
class house_ad_network::house_ad : public Face, public std::enable_shared_from_this<house_ad<Face>> {
 public:
  explicit house_ad(ad_state s) : state(std::move(s)) {}

  bool can_show() const override { return !state.used && !state.destroyed && live(state.network); }
  // Clearing the events releases what the handlers captured. The flag makes shown_is() false, so
  // an ad on the screen leaves it without a closed event.
  void destroy() override {
    state.destroyed = true;
    this->events = {};
  }
  std::optional<response_info> response() const override {
    if (state.destroyed) return std::nullopt;
    return state.info;
  }

 protected:
  void show_with(std::function<void(const reward&)> earned) {
    if (house_ad_network* n = live(state.network))
      n->show(this->shared_from_this(), state, std::move(earned));
  }

  ad_state state;
};

class house_ad_network::house_rewarded_ad final : public house_ad<rewarded_ad> {
 public:
  using house_ad::house_ad;
  void show(std::function<void(const reward&)> earned) override { show_with(std::move(earned)); }
};

class house_ad_network::house_interstitial_ad final : public house_ad<interstitial_ad> {
 public:
  using house_ad::house_ad;
  void show() override { show_with({}); }
};

// A banner keeps its latest loaded ad: a later load that fails sets `failed` but leaves `info`, so
// the old ad stays on the screen. show() and hide() may be called before a load has completed;
// visible_banners() lists the view only once it has an `info`.
class house_ad_network::house_banner_view final : public banner_view,
                                                  public std::enable_shared_from_this<house_banner_view> {
 public:
  house_banner_view(std::weak_ptr<house_ad_network*> n, engine::object_ref o, std::string u, ad_size s,
                    ad_position p, std::uint64_t i)
      : network(std::move(n)), owner(std::move(o)), unit(std::move(u)), fixed_size(s), position(p), id(i) {}

  void load(const ad_request&) override {
    house_ad_network* n = live(network);
    if (!n || destroyed) return;
    n->load_banner(shared_from_this());
  }
  void show() override { visible = true; }
  void hide() override { visible = false; }
  void destroy() override {
    destroyed = true;
    events = {};
  }
  std::optional<response_info> response() const override { return destroyed ? std::nullopt : info; }
  ad_size size() const override { return fixed_size; }

  std::weak_ptr<house_ad_network*> network;
  engine::object_ref owner;
  std::string unit;
  ad_size fixed_size;
  ad_position position;
  std::uint64_t id;
  bool visible = true;
  bool destroyed = false;
  bool failed = false;  // the last load that completed failed
  // A count rather than a flag, since load() may be called again before the earlier one has
  // completed.
  int loading = 0;      // loads under way
  bool impression_due = false;
  std::optional<response_info> info;  // set once an ad has loaded
};

// The full-screen ad on the screen, from show() until closed.
struct house_ad_network::showing {
  enum class phase { asked, open, counted_down };
  std::weak_ptr<full_screen_ad> face;
  ad_state* state;  // inside the ad; valid while `face` can be locked
  std::function<void(const reward&)> earned;
  phase at = phase::asked;
  double opened_at = 0.0;  // real seconds
  bool reward_given = false;
  bool finish_asked = false;
  bool close_asked = false;
  int clicks = 0;
  std::uint64_t serial = 0;  // tells this showing from a later one
};

// ---- the network ---------------------------------------------------------------

house_ad_network::house_ad_network(engine::world& w, house_ad_settings settings)
    : world_(w), settings_(std::move(settings)), self_(std::make_shared<house_ad_network*>(this)) {
  w.add_system(*this);
  w.set_service<ad_network>(this);
}

house_ad_network::~house_ad_network() = default;

double house_ad_network::now() const { return world_.time().game_time; }

// The outcome is settled when the queued call runs, not when it is asked for, so
// next_initialisation_ can still be set in between. It overrides the setting for one
// initialisation and is then cleared.
void house_ad_network::initialize(engine::object_ref owner, initialization_handler done) {
  init_ = init_state::under_way;
  calls_.push_back({now() + settings_.initialise_delay, [this, owner, done = std::move(done)] {
                      const bool ok = next_initialisation_.value_or(settings_.initialise_succeeds);
                      next_initialisation_.reset();
                      init_ = ok ? init_state::done : init_state::failed;
                      if (!ok) {
                        fire(owner, done, std::nullopt);
                        return;
                      }
                      initialization_status status;
                      status.adapters[std::string(adapter_name)] = {adapter_state::ready,
                                                                    "house ads for the game itself", 0};
                      fire(owner, done, std::move(status));
                    }});
}

void house_ad_network::set_application_volume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void house_ad_network::open_ad_inspector(engine::object_ref owner, inspector_handler done) {
  calls_.push_back({now(), [this, owner, done = std::move(done)] {
                      inspector_open_ = true;
                      fire(owner, done, std::nullopt);
                    }});
}

template <class House, class Ad>
void house_ad_network::load_full_screen(engine::object_ref owner, std::string_view unit_id,
                                        load_handler<Ad> done, bool rewarded) {
  std::string unit(unit_id);
  start_load(unit, [this, owner, unit, rewarded, done = std::move(done)](const load_outcome& o) {
    if (o.what == load_outcome::kind::error) {
      fire(owner, done, nullptr, house_error(o.error_text));
      return;
    }
    // The handler receives the only reference, so an ad it does not store is freed when the
    // handler ends.
    auto ad = std::make_shared<House>(ad_state{self_, owner, next_response(unit), rewarded});
    fire(owner, done, std::move(ad), std::nullopt);
  });
}

void house_ad_network::load_rewarded(engine::object_ref owner, std::string_view unit_id,
                                     const ad_request&, load_handler<rewarded_ad> done) {
  load_full_screen<house_rewarded_ad>(std::move(owner), unit_id, std::move(done), true);
}

void house_ad_network::load_interstitial(engine::object_ref owner, std::string_view unit_id,
                                         const ad_request&, load_handler<interstitial_ad> done) {
  load_full_screen<house_interstitial_ad>(std::move(owner), unit_id, std::move(done), false);
}

ad_size house_ad_network::anchored_adaptive_banner_size(int width) {
  const engine::platform_info& p = world_.platform();
  return anchored_adaptive_size(width, {float(p.screen_width), float(p.screen_height)});
}

std::shared_ptr<banner_view> house_ad_network::create_banner_view(engine::object_ref owner,
                                                                  std::string_view unit_id, ad_size size,
                                                                  ad_position position) {
  // The list holds weak pointers, so the game's own pointer decides how long the view lives. Ids
  // count up and are not reused, so a press held on an old banner cannot match a new one.
  auto banner = std::make_shared<house_banner_view>(self_, std::move(owner), std::string(unit_id), size,
                                                    position, next_banner_++);
  std::erase_if(banners_, [](const auto& b) { return b.expired(); });
  banners_.push_back(banner);
  return banner;
}

void house_ad_network::load_banner(const std::shared_ptr<house_banner_view>& banner) {
  ++banner->loading;
  // Captured weakly, so that a load under way does not keep a dropped banner on the screen.
  start_load(banner->unit, [this, weak = std::weak_ptr(banner)](const load_outcome& o) {
    const auto b = weak.lock();
    if (!b || b->destroyed) return;
    --b->loading;
    b->failed = o.what == load_outcome::kind::error;
    if (b->failed) {
      fire(b->owner, b->events.load_failed, house_error(o.error_text));
      return;
    }
    b->info = next_response(b->unit);
    // A successful load owes an impression, which record_banner_impressions() delivers once the
    // view is visible. It is set before the handler runs, because that may hide or destroy the
    // view.
    b->impression_due = true;
    fire(b->owner, b->events.loaded);
  });
}

// The order number settles which of two loads due at the same time completes first. The outcome is
// not chosen here: complete_loads() asks for it when the load falls due, so a script added
// meanwhile still counts.
void house_ad_network::start_load(std::string unit, std::function<void(const load_outcome&)> complete) {
  loads_.push_back({next_order_++, std::move(unit), now() + settings_.load_delay, false, std::move(complete)});
}

response_info house_ad_network::next_response(const std::string& unit) {
  return {"house-" + std::to_string(next_response_++), std::string(adapter_name), unit};
}

// The unit's script goes first, one entry per load, then the unit's setting, then the default.
// With "none" and "ok" scripted, the first load to fall due never completes, the second succeeds
// and the third goes by the settings.
load_outcome house_ad_network::take_outcome(const std::string& unit) {
  if (auto it = scripted_.find(unit); it != scripted_.end() && !it->second.empty()) {
    load_outcome o = std::move(it->second.front());
    it->second.pop_front();
    return o;
  }
  if (auto it = settings_.unit_outcomes.find(unit); it != settings_.unit_outcomes.end()) return it->second;
  return settings_.default_outcome;
}

void house_ad_network::script_load(std::string_view unit_id, load_outcome o) {
  scripted_[std::string(unit_id)].push_back(std::move(o));
}

// ---- the frame -------------------------------------------------------------------

void house_ad_network::poll_async(engine::world&) {
  run_due_calls();
  complete_loads();
  advance_shown();
  record_banner_impressions();
}

void house_ad_network::run_due_calls() {
  const double t = now() + due_slack;
  // Due calls leave the queue before the first of them runs, because a handler may append to
  // calls_ and would disturb the iteration.
  std::vector<pending_call> due;
  for (auto it = calls_.begin(); it != calls_.end();) {
    if (it->due <= t) {
      due.push_back(std::move(*it));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  // Calls made meanwhile wait for the next turn.
  for (auto& c : due) c.run();
}

void house_ad_network::complete_loads() {
  const double t = now() + due_slack;
  std::vector<pending_load> due;
  for (auto it = loads_.begin(); it != loads_.end();) {
    if (!it->parked && it->due <= t) {
      due.push_back(std::move(*it));
      it = loads_.erase(it);
    } else {
      ++it;
    }
  }
  // By due time, then by request order: if loads due at 1.1 and 1.0 fall into one turn, the one
  // due at 1.0 completes first.
  std::stable_sort(due.begin(), due.end(), [](const pending_load& a, const pending_load& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& l : due) {
    const load_outcome o = take_outcome(l.unit);
    if (o.what == load_outcome::kind::never) {
      // A parked load is passed over by the loop above from now on; it stays in the list for
      // status_lines() to report.
      l.parked = true;
      loads_.push_back(std::move(l));
      continue;
    }
    l.complete(o);
  }
}

// Sends no event itself: opening is left to the next advance_shown() and a refusal to the call
// queue, so no handler runs inside the game's show() call.
void house_ad_network::show(std::shared_ptr<full_screen_ad> face, ad_state& state,
                            std::function<void(const reward&)> earned) {
  if (state.destroyed) {
    engine::log_error("ads: an ad that was destroyed was asked to show");
    return;
  }
  std::string refused;
  // `used` is tested here before it is set below. A refused ad is spent as well, even when the
  // reason was another ad on the screen.
  if (state.used) refused = "The ad has already been shown.";
  else if (has_shown()) refused = "Another full-screen ad is already showing.";
  state.used = true;
  if (!refused.empty()) {
    // Reported at the next turn, as a real network reports it.
    calls_.push_back({now(), [weak = std::weak_ptr(face), s = &state, refused] {
                        if (const auto f = weak.lock(); f && !s->destroyed)
                          fire(s->owner, f->events.full_screen_failed, house_error(refused));
                      }});
    return;
  }
  shown_ = std::make_unique<showing>();
  shown_->face = face;
  shown_->state = &state;
  shown_->earned = std::move(earned);
  shown_->serial = next_serial_++;
}

bool house_ad_network::shown_is(std::uint64_t serial) const {
  return shown_ && shown_->serial == serial && !shown_->state->destroyed && shown_->state->owner &&
         !shown_->face.expired();
}

// Takes the showing as far as it can go in one call: opening, countdown, clicks, then finish or
// close. Besides poll_async(), the finish, close and click requests call it, so they act at once,
// and on an ad still waiting to open they send its opening events first.
void house_ad_network::advance_shown() {
  if (!shown_) return;
  // Kept across the handlers: one of them may close this ad and show the next, and a test of
  // shown_ alone could not tell the two apart.
  const std::uint64_t serial = shown_->serial;
  if (!shown_is(serial)) {
    shown_.reset();  // the game let go of it: it leaves the screen, silently
    return;
  }
  // Held for the turn: a handler may drop the game's last hold on the ad.
  const std::shared_ptr<full_screen_ad> face = shown_->face.lock();
  if (shown_->at == showing::phase::asked && !open_shown()) return;
  // Measured in real time: a 5 s ad opened at 100.0 has counted down at 105.0. It then stays up
  // until it is finished or closed. With countdown_runs off, only finish_shown() brings the
  // reward.
  if (shown_->at == showing::phase::open && settings_.countdown_runs &&
      world_.time().real_time - shown_->opened_at >= settings_.full_screen_seconds - due_slack) {
    shown_->at = showing::phase::counted_down;
    if (shown_->state->rewarded) earn_shown();
    if (!shown_is(serial)) return;
  }
  while (shown_is(serial) && shown_->clicks > 0) {
    // Taken off before the handler runs, so that a nested call of this function does not deliver
    // the same click twice.
    --shown_->clicks;
    fire(shown_->state->owner, face->events.clicked);
  }
  if (!shown_is(serial)) return;
  // A finish earns the reward and closes. A close alone earns nothing, unless the countdown test
  // above has just found the time run out.
  if (shown_->finish_asked) {
    if (shown_->state->rewarded) earn_shown();
    if (shown_is(serial)) close_shown_now();
  } else if (shown_->close_asked) {
    close_shown_now();
  }
}

bool house_ad_network::open_shown() {
  const std::uint64_t serial = shown_->serial;
  const std::shared_ptr<full_screen_ad> face = shown_->face.lock();
  const engine::object_ref owner = shown_->state->owner;
  // One show uses up one queued failure. The showing ends before the handler runs, so the handler
  // can show another ad at once.
  if (!show_failures_.empty()) {
    const std::string why = std::move(show_failures_.front());
    show_failures_.pop_front();
    shown_.reset();
    fire(owner, face->events.full_screen_failed, house_error(why));
    return false;
  }
  shown_->at = showing::phase::open;
  shown_->opened_at = world_.time().real_time;
  fire(owner, face->events.full_screen_opened);
  if (!shown_is(serial)) return false;
  fire(owner, face->events.impression_recorded);
  if (!shown_is(serial)) return false;
  fire(owner, face->events.paid, settings_.paid);
  return shown_is(serial);
}

void house_ad_network::earn_shown() {
  if (shown_->reward_given) return;
  // Set first, so that neither a finish after the countdown nor a call from within the handler
  // gives the reward twice.
  shown_->reward_given = true;
  const auto earned = shown_->earned;  // the handler may end the showing
  fire(shown_->state->owner, earned, settings_.earned);
}

void house_ad_network::close_shown_now() {
  const std::shared_ptr<full_screen_ad> face = shown_->face.lock();
  const engine::object_ref owner = shown_->state->owner;
  // Cleared before the event, so a closed handler that shows the next ad is not refused; `face`
  // keeps the events alive meanwhile.
  shown_.reset();
  if (face) fire(owner, face->events.full_screen_closed);
}

bool house_ad_network::has_shown() {
  if (shown_ && !shown_is(shown_->serial)) shown_.reset();  // the game let go of it
  return shown_ != nullptr;
}

bool house_ad_network::finish_shown() {
  if (!has_shown()) return false;
  shown_->finish_asked = true;
  advance_shown();
  return true;
}

bool house_ad_network::close_shown() {
  if (!has_shown()) return false;
  shown_->close_asked = true;
  advance_shown();
  return true;
}

bool house_ad_network::click_shown() {
  if (!has_shown()) return false;
  // Counted rather than fired here, so that a click on an ad still waiting to open follows its
  // opening events.
  ++shown_->clicks;
  advance_shown();
  return true;
}

void house_ad_network::click_banner(std::uint64_t id) {
  for (const auto& weak : banners_) {
    const auto b = weak.lock();
    if (b && b->id == id && !b->destroyed) fire(b->owner, b->events.clicked);
  }
}

void house_ad_network::record_banner_impressions() {
  std::erase_if(banners_, [](const auto& b) { return b.expired(); });
  const auto banners = banners_;  // a handler may make another banner
  for (const auto& weak : banners) {
    const auto b = weak.lock();
    if (!b || b->destroyed || !b->visible || !b->impression_due) continue;
    // Cleared before the handlers run, so the same load is not recorded again. A hidden banner
    // keeps the debt until it is shown.
    b->impression_due = false;
    fire(b->owner, b->events.impression_recorded);
    if (!b->destroyed) fire(b->owner, b->events.paid, settings_.paid);
  }
}

// ---- what is on the screen -----------------------------------------------------

std::optional<shown_ad_view> house_ad_network::shown_ad() const {
  if (!shown_ || shown_->at == showing::phase::asked || !shown_is(shown_->serial)) return std::nullopt;
  shown_ad_view v;
  v.unit = shown_->state->info.ad_unit;
  v.rewarded = shown_->state->rewarded;
  v.seconds_total = settings_.full_screen_seconds;
  // A 5 s ad opened at 100.0 has 3 left at 102.0; once counted down it reports exactly 0.
  v.seconds_left = shown_->at == showing::phase::counted_down
                       ? 0.0
                       : std::max(0.0, settings_.full_screen_seconds -
                                           (world_.time().real_time - shown_->opened_at));
  v.reward_earned = shown_->reward_given;
  return v;
}

std::vector<banner_on_screen> house_ad_network::visible_banners() const {
  std::vector<banner_on_screen> out;
  // A view still waiting for its first ad is left out, so no empty strip is drawn or takes taps.
  for (const auto& weak : banners_)
    if (const auto b = weak.lock(); b && !b->destroyed && b->visible && b->info)
      out.push_back({b->id, b->unit, b->fixed_size, b->position});
  return out;
}

std::vector<std::string> house_ad_network::status_lines() const {
  std::vector<std::string> out;
  // Indexed by the enum's value, so the names must stay in the order of its enumerators; the same
  // goes for phase_names below.
  static constexpr const char* init_names[] = {"not started", "under way", "done", "failed"};
  out.push_back(std::string("initialisation ") + init_names[static_cast<int>(init_)]);
  for (const auto& l : loads_)
    out.push_back("load " + l.unit + (l.parked ? " never completes" : " under way"));
  for (const auto& [unit, queue] : scripted_)
    for (const auto& o : queue) out.push_back("next " + unit + " " + describe(o));
  for (const auto& why : show_failures_) out.push_back("next show fails: " + why);
  if (shown_ && !shown_->face.expired()) {
    static constexpr const char* phase_names[] = {"opening", "open", "counted down"};
    out.push_back("showing " + shown_->state->info.ad_unit + " " + phase_names[static_cast<int>(shown_->at)]);
  }
  for (const auto& weak : banners_) {
    const auto b = weak.lock();
    if (!b || b->destroyed) continue;
    // The first state that applies wins: a banner reloading over an old ad says loading, also when
    // that load never completes, and one whose reload failed says failed although the old ad is
    // still up.
    const char* state = b->loading > 0 ? "loading" : b->failed ? "failed" : b->info ? "loaded" : "empty";
    out.push_back("banner " + b->unit + " " + state + (b->visible ? " shown " : " hidden ") +
                  std::to_string(b->fixed_size.width) + "x" + std::to_string(b->fixed_size.height) + " dp");
  }
  return out;
}

}  // namespace services
