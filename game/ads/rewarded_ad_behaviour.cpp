/*
 * Joins a full_screen_slot to the not-ready flag and the coin balance. start loads, a finished
 * load clears the flag, ShowAd sets it again, and the reward callback credits and stores the
 * coins.
 */
#include "game/ads/rewarded_ad_behaviour.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "game/data/coin_balance.h"

namespace pelmo {

namespace {
constexpr full_screen_wording rewarded_wording{
    "リワード広告", "予期しないエラー: null の広告とエラーで読み込みイベントが発火しました。"};
}

rewarded_ad_behaviour::rewarded_ad_behaviour(std::string_view unit, int coins, bool& not_ready)
    : coins_(coins), not_ready_(not_ready), slot_(*this, rewarded_wording, unit) {
  // not_ready_ refers to a flag owned by the derived class, so clearing it here is what the ad
  // buttons see.
  slot_.on_loaded = [this] { not_ready_ = false; };
}

void rewarded_ad_behaviour::describe(engine::fields& f) {
  f.op("ShowAd", [this] { ShowAd(); });
  f.op("LoadAd", [this] { LoadAd(); });
  f.op("DestroyAd", [this] { DestroyAd(); });
  f.op("LogResponseInfo", [this] { LogResponseInfo(); });
}

void rewarded_ad_behaviour::start() {
  if (claim_instance()) LoadAd();
}

void rewarded_ad_behaviour::ShowAd() {
  if (!slot_.ready_to_show()) return;
  slot_.log_showing();
  // Set before show, so that a reload following this ad can only clear the flag after it was set.
  not_ready_ = true;
  slot_.held()->show([this](const services::reward& r) { earned(r); });
}

void rewarded_ad_behaviour::earned(const services::reward& r) {
  engine::log_info("リワード広告により報酬が付与されました: " + engine::format_number(r.amount) + " " + r.type);
  // Kept for undoing the credit: with 1000 coins and a grant of 200, a failed store puts 1200 back
  // to 1000, so memory does not run ahead of the save.
  const auto stored = coin_balance::money;
  if (credit_coins(coins_) && !store_balance(the_world())) coin_balance::money = stored;
}

}  // namespace pelmo
