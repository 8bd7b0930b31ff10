// `REWARD`: the first rewarded ad (200 coins).
// The first rewarded ad, shown from "reward_button" in the menu and the
// stages: 200 coins per reward earned. Its not-ready flag `rewardnow` is
// true from the start of the run until the first ad has loaded (see
// rewarded_ad_behaviour.h). Lives on the advertising object "AD"; one
// instance per run.
#pragma once

#include "engine/core/fields.h"
#include "game/ads/rewarded_ad_behaviour.h"

namespace pelmo {

class REWARD : public rewarded_ad_behaviour {
  PELMO_COMPONENT(REWARD)
 public:
  static inline engine::ref<REWARD> Instance;
  static inline bool rewardnow = true;
  static constexpr int coins = 200;

  REWARD();
  static void describe_statics(engine::fields& f) { f("rewardnow", rewardnow); }

 protected:
  bool claim_instance() override;
};

}  // namespace pelmo
