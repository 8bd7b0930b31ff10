/*
 * Keeps the balance in one static number that credit_coins changes in memory only; callers make it
 * lasting with store_balance. load_balance replaces it from the save.
 */
#include "game/data/coin_balance.h"

#include <string>

#include "engine/core/log.h"
#include "game/data/balance_text.h"
#include "game/data/save_data.h"
#include "game/data/store.h"

namespace pelmo {

std::int64_t coin_balance::money = 0;

// A grant that does not fit is refused whole: with most - 100 held, 200 coins add nothing.
bool credit_coins(std::int64_t coins) {
  std::int64_t& money = coin_balance::money;
  // Written so that neither side can overflow, whatever the balance holds.
  if (coins > 0 && money > coin_balance::most - coins) {
    engine::log_error("the coin balance is full: " + std::to_string(coins) + " coins not added to " +
                      std::to_string(money));
    return false;
  }
  money += coins;
  return true;
}

bool store_balance(engine::world& w) {
  return write_text(w, key_money, write_balance_text(coin_balance::money));
}

void load_balance(engine::world& w) {
  const std::string text = read_text(w, key_money, "");
  if (!text.empty()) {
    if (auto v = read_balance_text(text, coin_balance::most)) {
      coin_balance::money = *v;
      return;
    }
    // Has to come before store_balance below, which writes to the same key.
    set_aside_damaged(w, key_money);
  }
  coin_balance::money = first_run_balance;
  store_balance(w);
}

}  // namespace pelmo
