// `BANNER`: the banner ad.
// The banner: one view at the bottom of the screen, made when the first
// scene that holds a BANNER starts, at the anchored adaptive size for the
// screen's width and orientation of that moment, with one ad loaded into
// it. The view and its ad stay for the whole run, across scene loads; a
// failed load is logged and not tried again. One instance per run. Main
// thread only.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "services/ads/ad_network.h"

namespace pelmo {

class BANNER : public engine::behaviour {
  PELMO_COMPONENT(BANNER)
 public:
  static inline engine::ref<BANNER> Instance;

  void describe(engine::fields& f) override;
  void start() override;

  // Makes the view if there is none and loads an ad into it.
  void LoadAd();
  void ShowAd();
  void HideAd();
  void LogResponseInfo();

  const std::shared_ptr<services::banner_view>& view() const { return _bannerView; }

 private:
  void CreateBannerView();
  void DestroyAd();
  void ListenToAdEvents();

  std::shared_ptr<services::banner_view> _bannerView;
};

}  // namespace pelmo
