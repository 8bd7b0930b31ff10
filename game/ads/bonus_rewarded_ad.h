// `REWARD2`: the second rewarded ad (doubles the daily bonus).
// The second rewarded ad, shown from the menu's "reward_button2" on the
// daily bonus panel: 500 coins per reward earned, which doubles the bonus.
// Its own ad, flag `rewardnow2` and load, independent of REWARD's. Lives on
// the advertising object "AD"; one instance per run.
#pragma once

#include "engine/core/fields.h"
#include "game/ads/rewarded_ad_behaviour.h"

namespace pelmo {

class REWARD2 : public rewarded_ad_behaviour {
  PELMO_COMPONENT(REWARD2)
 public:
  static inline engine::ref<REWARD2> Instance;
  static inline bool rewardnow2 = true;
  static constexpr int coins = 500;

  REWARD2();
  static void describe_statics(engine::fields& f) { f("rewardnow2", rewardnow2); }

 protected:
  bool claim_instance() override;
};

}  // namespace pelmo
