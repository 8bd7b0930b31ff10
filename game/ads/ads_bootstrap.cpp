/*
 * Starts the ad network from awake, after the single-instance claim has succeeded. The static
 * _isInitialized carries the progress: InitializeGoogleMobileAds moves it from unset to false, and
 * the network's callback moves it on to true or back to unset. Being static, it needs no live AD,
 * so the callback captures nothing.
 */
#include "game/ads/ads_bootstrap.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/ad_network_of.h"
#include "game/ads/single_instance.h"

namespace pelmo {

void optional_flag::from_field_text(std::string_view t) {
  if (t == "unset") value.reset();
  else if (t == "true") value = true;
  else if (t == "false") value = false;
  else throw engine::field_error("expected unset, false or true, got \"" + std::string(t) + "\"");
}

void AD::describe(engine::fields& f) {
  f.op("InitializeGoogleMobileAds", [this] { InitializeGoogleMobileAds(); });
  f.op("OpenAdInspector", [this] { OpenAdInspector(); });
}

void AD::awake() {
  if (!claim_single_instance(Instance, *this)) return;
  services::ad_network* ads = ad_network_of(*this);
  if (!ads) return;
  // Both settings are made before the start is requested, so they already hold when the first
  // events arrive.
  ads->set_ios_app_pause_on_background(true);
  ads->set_raise_events_on_main_thread(true);
  InitializeGoogleMobileAds();
  ads->set_application_volume(0.2f);
}

void AD::InitializeGoogleMobileAds() {
  // Tests whether the optional holds a value, not what the value is: false (under way) returns
  // here just as true does.
  if (_isInitialized.value) return;
  services::ad_network* ads = ad_network_of(*this);
  if (!ads) return;
  // Set only once a network is known to exist, so a run without one stays unset, and before the
  // request, so a second call in the meantime returns early.
  _isInitialized.value = false;
  engine::log_info("Google Mobile Ads 初期化中...");
  ads->initialize(owner().handle(), [](std::optional<services::initialization_status> status) {
    if (!status) {
      engine::log_error("Google Mobile Ads の初期化に失敗しました。");
      _isInitialized.value.reset();
      return;
    }
    for (const auto& [name, adapter] : status->adapters)
      engine::log_info("アダプター " + name + " の状態: " +
                       std::string(services::adapter_state_name(adapter.state)));
    engine::log_info("Google Mobile Ads の初期化が完了しました。");
    _isInitialized.value = true;
  });
}

void AD::OpenAdInspector() {
  services::ad_network* ads = ad_network_of(*this);
  if (!ads) return;
  engine::log_info("Ad Inspector を開いています。");
  ads->open_ad_inspector(owner().handle(), [](std::optional<services::ad_error> error) {
    if (error) engine::log_error("Ad Inspector の起動に失敗しました: " + error->message);
    else engine::log_info("Ad Inspector が正常に開きました。");
  });
}

}  // namespace pelmo
