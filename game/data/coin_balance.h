// The coin balance: whole coins, kept as an exact 64-bit integer so that
// every payment, grant and sale changes it by exactly its amount, and stored
// under "MONEY" after every change. The menu controller `ikerude` owns it as
// its static `money`; it lives here so that every scene's code (stage
// screen, collection, rewarded ads) reaches the same value. Main thread
// only.
#pragma once

#include <cstdint>

namespace engine {
class world;
}

namespace pelmo {

struct coin_balance {
  static std::int64_t money;
  // The most the balance holds, either way. Play cannot come near it (the
  // largest grant, 7,500 coins, would have to be taken more than a hundred
  // billion times); it bounds what a stored text can bring in, keeps the
  // arithmetic from overflowing, and is exact as a double for outside tools.
  static constexpr std::int64_t most = 999'999'999'999'999;
};

// Adds `coins` (a grant or a sale) when the balance can take them without
// passing `most`; otherwise changes nothing, logs why and answers false. It
// does not store the balance.
bool credit_coins(std::int64_t coins);

// Writes the balance under "MONEY" in its text form and flushes. False,
// with the player told, when it was not kept: the caller puts back the
// balance it had before its change, which is what is stored.
bool store_balance(engine::world& w);

// The menu's start-up read of "MONEY": empty (absent) gives 1500, stored at
// once; a text that is not a number is set aside, logged, and also gives
// 1500, stored at once; anything else becomes the balance (within `most`).
void load_balance(engine::world& w);

}  // namespace pelmo
