// `AD_GUI`: the ad buttons.
// The ad buttons of a screen (menu or stage): binds "reward_button" to the
// first rewarded ad and "inter_button" to the interstitial, and in the menu
// "reward_button2" to the second rewarded ad and "inter_button2" to the
// interstitial, on top of whatever the scene binds to them. Every 0.25 game
// seconds it shows each rewarded ad's state: while the ad is not ready its
// cover ("lock1", "lock2") is shown and the button's label reads "Ad\nLoading"
// / "広告\nロード中", otherwise the cover is hidden and the label reads
// "Watch" / "視聴".
//
// It reaches the ad behaviours on the one persistent advertising object
// "AD"; it lives with its screen and binds again in every scene. Buttons
// and covers are found hidden or shown (a panel may be closed at start-up).
// Main thread only.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/ads/interstitial_ad.h"
#include "game/ads/coin_rewarded_ad.h"
#include "game/ads/bonus_rewarded_ad.h"

namespace pelmo {

class AD_GUI : public engine::behaviour {
  PELMO_COMPONENT(AD_GUI)
 public:
  static constexpr float refresh_seconds = 0.25f;

  engine::object_ref ad;
  engine::object_ref button, button2, button3, button4, button5;
  engine::object_ref jyunbi, jyunbi2;
  engine::ref<REWARD> reward_script;
  engine::ref<REWARD2> reward_script2;
  engine::ref<INTER> inter_script;
  float timeleft = 0.0f;
  std::string a = "視聴";
  std::string b = "広告\nロード中";

  void describe(engine::fields& f) override;
  void start() override;
  void update() override;

  void Rewardshow();
  void Rewardshow2();
  void Intershow();
  void Intershow2();

 private:
  engine::object_ref bind(std::string_view name, void (AD_GUI::*handler)());
  void show_state(bool not_ready, const engine::object_ref& cover, const engine::object_ref& on);
};

}  // namespace pelmo
