/*
 * Owns one banner view and passes scene requests on to it. start claims the single instance and
 * calls LoadAd, which makes the view on first use, attaches the log handlers and then requests an
 * ad. The shared state is _bannerView: while it is empty, ShowAd, HideAd and LogResponseInfo do
 * nothing. The event handlers only log, so no event starts another load.
 */
#include "game/ads/banner_ad.h"

#include <string>

#include "engine/core/log.h"
#include "game/ads/ad_network_of.h"
#include "game/ads/single_instance.h"
#include "services/ads/ad_units.h"

namespace pelmo {

namespace {
// Gives an empty text when the view has no response yet, so the log lines can append it without a
// test.
std::string response_text(const services::banner_view& v) {
  const auto info = v.response();
  return info ? info->text() : std::string();
}
}  // namespace

void BANNER::describe(engine::fields& f) {
  f.op("LoadAd", [this] { LoadAd(); });
  f.op("ShowAd", [this] { ShowAd(); });
  f.op("HideAd", [this] { HideAd(); });
  f.op("LogResponseInfo", [this] { LogResponseInfo(); });
}

void BANNER::start() {
  if (claim_single_instance(Instance, *this)) LoadAd();
}

void BANNER::LoadAd() {
  // A view that exists is used again, so a repeated LoadAd, for instance after a failed load, puts
  // a new request into the same view.
  if (!_bannerView) CreateBannerView();
  if (!_bannerView) return;  // no network to make it
  engine::log_info("バナー広告を読み込んでいます。");
  _bannerView->load(services::ad_request{});
}

void BANNER::CreateBannerView() {
  engine::log_info("バナー広告ビューを作成しています。");
  if (_bannerView) DestroyAd();
  services::ad_network* ads = ad_network_of(*this);
  if (!ads) return;
  const services::ad_size size = ads->anchored_adaptive_banner_size(services::ad_size::full_width);
  _bannerView = ads->create_banner_view(owner().handle(), services::banner_unit_id, size,
                                        services::ad_position::bottom);
  if (!_bannerView) return;
  // The handlers go on before LoadAd calls load, so the outcome of the first load is logged too.
  ListenToAdEvents();
  engine::log_info("バナー広告ビューが作成されました。");
}

void BANNER::DestroyAd() {
  if (!_bannerView) return;
  engine::log_info("バナー広告ビューを破棄します。");
  // The view is destroyed before the pointer is dropped, because view() hands out shared pointers
  // and another holder could otherwise keep the banner alive.
  _bannerView->destroy();
  _bannerView.reset();
}

void BANNER::ShowAd() {
  if (!_bannerView) return;
  engine::log_info("バナー広告ビューを表示します。");
  _bannerView->show();
}

void BANNER::HideAd() {
  if (!_bannerView) return;
  engine::log_info("バナー広告ビューを非表示にします。");
  // Hiding keeps the view and its ad, so ShowAd can bring it back without a new load.
  _bannerView->hide();
}

void BANNER::LogResponseInfo() {
  if (_bannerView) engine::log_info("バナー広告ビューの応答情報: " + response_text(*_bannerView));
}

void BANNER::ListenToAdEvents() {
  services::banner_events& e = _bannerView->events;
  // Looks the view up again when the event runs, since DestroyAd may have emptied _bannerView by
  // then.
  e.loaded = [this] {
    engine::log_info("バナー広告ビューに広告が読み込まれました: " +
                     (_bannerView ? response_text(*_bannerView) : std::string()));
  };
  e.load_failed = [](const services::ad_error& error) {
    engine::log_error("バナー広告ビューの広告読み込みに失敗しました: " + error.message);
  };
  e.paid = [](const services::ad_value& v) {
    engine::log_info("バナー広告ビューが " + std::to_string(v.value_micros) + " " + v.currency_code +
                     " を支払いました。");
  };
  e.impression_recorded = [] { engine::log_info("バナー広告ビューのインプレッションが記録されました。"); };
  e.clicked = [] { engine::log_info("バナー広告ビューがクリックされました。"); };
  e.full_screen_opened = [] { engine::log_info("バナー広告ビューの全画面コンテンツが開かれました。"); };
  e.full_screen_closed = [] { engine::log_info("バナー広告ビューの全画面コンテンツが閉じられました。"); };
}

}  // namespace pelmo
