// The menu screen controller. It owns the coin balance `money` shared by
// every scene, loads it at start-up (1500 on a first run, stored at once)
// and stores it after every change.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/data/coin_balance.h"

namespace pelmo {

class ikerude : public engine::behaviour {
  PELMO_COMPONENT(ikerude)
 public:
  // The balance itself lives with the game data so that every scene's code
  // reaches it; this is the menu's name for it.
  static inline float& money = coin_balance::money;

  static void describe_statics(engine::fields& f) { f("money", money); }
  void describe(engine::fields& f) override;
  void start() override;

  // Writes `money` under "MONEY" and flushes.
  void save();
};

}  // namespace pelmo
