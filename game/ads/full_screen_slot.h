// One full-screen ad kept ready for a behaviour (REWARD, REWARD2, INTER):
// it asks for an ad, holds the loaded one, shows it and, once it has been
// closed or has failed to show, asks for the next. A load error ends the
// slot's supply for the run. Every step is logged with the ad kind's own
// wording ("リワード広告を読み込んでいます。", "インタースティシャル広告を...").
//
// Handlers run on the main thread; the network drops them unrun once the
// host's object has been freed, so they never reach a slot that is gone.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "game/ads/ad_network_of.h"
#include "services/ads/ad_network.h"

namespace pelmo {

// The ad kind's name as the log lines begin with it, and the one line that
// does not follow the pattern.
struct full_screen_wording {
  std::string_view noun;               // "リワード広告"
  std::string_view neither_ad_nor_error;
};

template <class Ad>
class full_screen_slot {
 public:
  full_screen_slot(engine::behaviour& host, full_screen_wording wording, std::string_view unit)
      : host_(host), wording_(wording), unit_(unit) {}

  // Runs when an ad has loaded and is held.
  std::function<void()> on_loaded;

  const std::shared_ptr<Ad>& held() const { return ad_; }

  // LoadAd: drops the held ad and asks for a new one.
  void load() {
    if (ad_) destroy();
    log(wording_.noun, "を読み込んでいます。");
    services::ad_network* ads = ad_network_of(host_);
    if (!ads) return;
    auto done = [this](std::shared_ptr<Ad> ad, std::optional<services::ad_error> error) {
      loaded(std::move(ad), std::move(error));
    };
    if constexpr (std::is_same_v<Ad, services::rewarded_ad>)
      ads->load_rewarded(host_.owner().handle(), unit_, services::ad_request{}, done);
    else
      ads->load_interstitial(host_.owner().handle(), unit_, services::ad_request{}, done);
  }

  // DestroyAd: releases the held ad.
  void destroy() {
    if (!ad_) return;
    log(wording_.noun, "を破棄します。");
    ad_->destroy();
    ad_.reset();
  }

  // The first step of ShowAd: true when the held ad can be shown; otherwise
  // the not-ready error is logged.
  bool ready_to_show() const {
    if (ad_ && ad_->can_show()) return true;
    engine::log_error(std::string(wording_.noun) + "はまだ準備できていません。");
    return false;
  }
  void log_showing() const { log(wording_.noun, "を表示します。"); }

  // LogResponseInfo.
  void log_response() const {
    if (ad_) log(wording_.noun, "の応答情報: " + response_text(*ad_));
  }

 private:
  static std::string response_text(const Ad& ad) {
    const auto info = ad.response();
    return info ? info->text() : std::string();
  }
  static void log(std::string_view noun, std::string_view rest) {
    engine::log_info(std::string(noun) + std::string(rest));
  }

  void loaded(std::shared_ptr<Ad> ad, std::optional<services::ad_error> error) {
    if (error) {
      engine::log_error(std::string(wording_.noun) + "の読み込みに失敗しました: " + error->message);
      return;
    }
    if (!ad) {
      engine::log_error(std::string(wording_.neither_ad_nor_error));
      return;
    }
    log(wording_.noun, "が読み込まれました: " + response_text(*ad));
    ad_ = std::move(ad);
    register_event_handlers(*ad_);
    if (on_loaded) on_loaded();
  }

  // RegisterEventHandlers.
  void register_event_handlers(Ad& ad) {
    const std::string noun(wording_.noun);
    ad.events.paid = [noun](const services::ad_value& v) {
      engine::log_info(noun + "が " + std::to_string(v.value_micros) + " " + v.currency_code +
                       " を支払いました。");
    };
    ad.events.impression_recorded = [noun] { engine::log_info(noun + "のインプレッションが記録されました。"); };
    ad.events.clicked = [noun] { engine::log_info(noun + "がクリックされました。"); };
    ad.events.full_screen_opened = [noun] { engine::log_info(noun + "の全画面コンテンツが開かれました。"); };
    ad.events.full_screen_closed = [this, noun] {
      engine::log_info(noun + "の全画面コンテンツが閉じられました。");
      load();
    };
    ad.events.full_screen_failed = [this, noun](const services::ad_error& e) {
      engine::log_error(noun + "の全画面コンテンツの表示に失敗しました: " + e.message);
      load();
    };
  }

  engine::behaviour& host_;
  full_screen_wording wording_;
  std::string unit_;
  std::shared_ptr<Ad> ad_;
};

}  // namespace pelmo
