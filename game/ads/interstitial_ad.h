// `INTER`: the interstitial ad.
// The interstitial ad: one kept loaded on the advertising object "AD" and
// shown by the interstitial buttons; it grants nothing and has no
// not-ready flag. Closed or failed to show, the next is loaded; a load
// error ends the supply for the run. One instance per run. Main thread only.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/ads/full_screen_slot.h"

namespace pelmo {

class INTER : public engine::behaviour {
  PELMO_COMPONENT(INTER)
 public:
  static inline engine::ref<INTER> Instance;

  INTER();
  void describe(engine::fields& f) override;
  void start() override;

  void ShowAd();
  void LoadAd() { slot_.load(); }
  void DestroyAd() { slot_.destroy(); }
  void LogResponseInfo() { slot_.log_response(); }

  const std::shared_ptr<services::interstitial_ad>& held_ad() const { return slot_.held(); }

 private:
  full_screen_slot<services::interstitial_ad> slot_;
};

}  // namespace pelmo
