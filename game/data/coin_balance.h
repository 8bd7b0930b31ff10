// The coin balance: one 32-bit float for the whole process, changed only by
// whole numbers of coins and stored under "MONEY" after every change. The
// menu controller `ikerude` owns it as its static `money`; it lives here so
// that every scene's code (stage screen, collection, rewarded ads) reaches
// the same value.
#pragma once

namespace engine {
class world;
}

namespace pelmo {

struct coin_balance {
  static float money;
};

// Writes the balance under "MONEY" in its text form and flushes.
void store_balance(engine::world& w);

// The menu's start-up read of "MONEY": empty (absent) gives 1500, stored at
// once; a text that is not a number is set aside, logged, and also gives
// 1500, stored at once; anything else becomes the balance.
void load_balance(engine::world& w);

}  // namespace pelmo
