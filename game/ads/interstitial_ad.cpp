/*
 * Puts the interstitial's wording and unit id into a full_screen_slot, which does the loading,
 * holding and reloading. start requests the first ad only when this instance wins the claim.
 */
#include "game/ads/interstitial_ad.h"

#include "game/ads/single_instance.h"
#include "services/ads/ad_units.h"

namespace pelmo {

namespace {
constexpr full_screen_wording interstitial_wording{
    "インタースティシャル広告", "予期しないエラー: 読み込みイベントが null の広告とエラーで発火しました。"};
}

INTER::INTER() : slot_(*this, interstitial_wording, services::interstitial_unit_id) {}

void INTER::describe(engine::fields& f) {
  f.op("ShowAd", [this] { ShowAd(); });
  f.op("LoadAd", [this] { LoadAd(); });
  f.op("DestroyAd", [this] { DestroyAd(); });
  f.op("LogResponseInfo", [this] { LogResponseInfo(); });
}

void INTER::start() {
  if (claim_single_instance(Instance, *this)) LoadAd();
}

void INTER::ShowAd() {
  if (!slot_.ready_to_show()) return;
  slot_.log_showing();
  // held() is not null here, because ready_to_show has just checked it; the slot's closed and
  // failed handlers request the next ad.
  slot_.held()->show();
}

}  // namespace pelmo
