#include "game/data/coin_balance.h"

#include "game/data/balance_text.h"
#include "game/data/save_data.h"
#include "game/data/store.h"

namespace pelmo {

float coin_balance::money = 0.0f;

void store_balance(engine::world& w) {
  write_text(w, key_money, write_balance_text(coin_balance::money));
}

void load_balance(engine::world& w) {
  const std::string text = read_text(w, key_money, "");
  if (!text.empty()) {
    if (auto v = read_balance_text(text)) {
      coin_balance::money = *v;
      return;
    }
    set_aside_damaged(w, key_money, text);
  }
  coin_balance::money = first_run_balance;
  store_balance(w);
}

}  // namespace pelmo
