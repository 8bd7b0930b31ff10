// What REWARD and REWARD2 share: one rewarded ad kept ready on the
// persistent advertising object, a not-ready flag that the ad buttons show,
// and a fixed grant of coins each time the network reports the reward
// earned (whatever amount it reports), stored under "MONEY" at once.
//
// The flag is true until the first ad has loaded, again from the moment an
// ad is shown until the next one has loaded, and for the rest of the run
// once a load has failed. Main thread only.
#pragma once

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/ads/full_screen_slot.h"

namespace pelmo {

class rewarded_ad_behaviour : public engine::behaviour {
 public:
  void describe(engine::fields& f) override;
  void start() override;

  void ShowAd();
  void LoadAd() { slot_.load(); }
  void DestroyAd() { slot_.destroy(); }
  void LogResponseInfo() { slot_.log_response(); }

  const std::shared_ptr<services::rewarded_ad>& held_ad() const { return slot_.held(); }

 protected:
  rewarded_ad_behaviour(std::string_view unit, int coins, bool& not_ready);
  // Takes the class's single instance; false for a later copy.
  virtual bool claim_instance() = 0;

 private:
  void earned(const services::reward& r);

  int coins_;
  bool& not_ready_;
  full_screen_slot<services::rewarded_ad> slot_;
};

}  // namespace pelmo
