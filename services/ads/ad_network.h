// The advertising network as the game sees it: the interface a mobile
// advertising SDK sits behind. The game's ad behaviours call only this, so
// a real SDK, the house-ad stand-in (house_ad_network.h) or a test's fake
// can serve them.
//
// Threads and order: every handler the game gives (load completions, the
// initialisation and inspector completions, the reward handler, the ad
// events) runs on the main thread, at the network's turn in the frame,
// inside an automation command or on a tap on an ad, never inside the call
// that asked for it.
// Handlers of one ad run in the order the events happened: opened,
// impression recorded, paid, (reward), closed.
//
// Lifetime: every request names an owner object. When the owner has been
// freed, the request's handlers, and the events of every ad it loaded, are
// dropped unrun, so a handler that captures its behaviour never runs after
// the behaviour is gone. An ad lives while the game holds it; dropping it
// (or destroy()) ends its events. Ads may outlive the network: their calls
// then do nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/object.h"
#include "services/ads/ad_types.h"

namespace services {

// Handlers of a full-screen ad's events; any may be left empty. Set them
// before showing the ad.
struct full_screen_ad_events {
  std::function<void(const ad_value&)> paid;
  std::function<void()> impression_recorded;
  std::function<void()> clicked;
  std::function<void()> full_screen_opened;
  std::function<void()> full_screen_closed;
  std::function<void(const ad_error&)> full_screen_failed;
};

// A loaded full-screen ad. Each ad is shown at most once: load another for
// the next show.
class full_screen_ad {
 public:
  virtual ~full_screen_ad() = default;

  // True while the ad is loaded, not destroyed and not yet shown.
  virtual bool can_show() const = 0;
  // Releases the ad: no event of it runs afterwards.
  virtual void destroy() = 0;
  // Where the ad came from; nothing once destroyed.
  virtual std::optional<response_info> response() const = 0;

  full_screen_ad_events events;
};

class rewarded_ad : public full_screen_ad {
 public:
  // Shows the ad over the game. `earned` runs once if the player watches
  // it to the end, before the closed event. An ad that cannot be shown
  // reports full_screen_failed instead.
  virtual void show(std::function<void(const reward&)> earned) = 0;
};

class interstitial_ad : public full_screen_ad {
 public:
  virtual void show() = 0;
};

struct banner_events {
  std::function<void()> loaded;
  std::function<void(const ad_error&)> load_failed;
  std::function<void(const ad_value&)> paid;
  std::function<void()> impression_recorded;
  std::function<void()> clicked;
  std::function<void()> full_screen_opened;
  std::function<void()> full_screen_closed;
};

// A strip on the screen that shows an ad as soon as one has loaded into it
// and stays, across scene loads, for as long as the game holds it.
class banner_view {
 public:
  virtual ~banner_view() = default;

  // Loads an ad into the view (replacing the one it shows when it arrives).
  virtual void load(const ad_request& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // Removes the view from the screen; no event of it runs afterwards.
  virtual void destroy() = 0;
  // The loaded ad's origin; nothing before a load has succeeded.
  virtual std::optional<response_info> response() const = 0;
  // Fixed when the view was made.
  virtual ad_size size() const = 0;

  banner_events events;
};

// nullptr and an error, or an ad and no error. (A real SDK may also send
// neither; the game must cope.)
template <class Ad>
using load_handler = std::function<void(std::shared_ptr<Ad>, std::optional<ad_error>)>;
// The status, or nothing when initialisation failed.
using initialization_handler = std::function<void(std::optional<initialization_status>)>;
// Nothing when the inspector opened, else why not.
using inspector_handler = std::function<void(std::optional<ad_error>)>;

class ad_network {
 public:
  virtual ~ad_network() = default;

  // iOS: pause the application while a full-screen ad is shown.
  virtual void set_ios_app_pause_on_background(bool on) = 0;
  // Deliver every handler on the main thread (the game relies on it).
  virtual void set_raise_events_on_main_thread(bool on) = 0;
  // Starts the SDK; `done` reports the adapters' states. Loads may be asked
  // for before it has completed.
  virtual void initialize(engine::object_ref owner, initialization_handler done) = 0;
  // Volume of ad sound, 0 (silent) to 1 (full).
  virtual void set_application_volume(float volume) = 0;
  // Opens the network's diagnostic overlay.
  virtual void open_ad_inspector(engine::object_ref owner, inspector_handler done) = 0;

  virtual void load_rewarded(engine::object_ref owner, std::string_view unit_id,
                             const ad_request& request, load_handler<rewarded_ad> done) = 0;
  virtual void load_interstitial(engine::object_ref owner, std::string_view unit_id,
                                 const ad_request& request, load_handler<interstitial_ad> done) = 0;

  // The anchored adaptive banner size for the screen's current orientation
  // at `width` dp (ad_size::full_width: the whole screen width).
  virtual ad_size anchored_adaptive_banner_size(int width) = 0;
  // A banner view for the unit, placed at `position` on the screen, empty
  // until load() brings it an ad. Its events belong to `owner`.
  virtual std::shared_ptr<banner_view> create_banner_view(engine::object_ref owner,
                                                          std::string_view unit_id, ad_size size,
                                                          ad_position position) = 0;
};

}  // namespace services
