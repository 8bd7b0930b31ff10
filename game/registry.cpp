/*
 * Registers the game's behaviour classes with the component registry through one list of `add`
 * calls. Each type is given as a template argument, so its header must be included above. The
 * function keeps no state of its own; what it adds goes into the registry passed in.
 */
#include "game/registry.h"

#include "engine/core/registry.h"
#include "game/ads/ads_bootstrap.h"
#include "game/ads/ad_buttons.h"
#include "game/ads/banner_ad.h"
#include "game/ads/interstitial_ad.h"
#include "game/ads/coin_rewarded_ad.h"
#include "game/ads/bonus_rewarded_ad.h"
#include "game/data/menu_data_holder.h"
#include "game/data/save_notice.h"
#include "game/data/stage_data_holder.h"
#include "game/device/safe_area_panel.h"
#include "game/menu/collection_browser.h"
#include "game/menu/daily_bonus.h"
#include "game/menu/menu_screen.h"
#include "game/menu/connectivity_gate.h"
#include "game/menu/reset.h"
#include "game/menu/promotion_panel.h"
#include "game/menu/prize_interval_slider.h"
#include "game/menu/quality_slider.h"
#include "game/menu/game_speed_slider.h"
#include "game/stage/weight_line.h"
#include "game/stage/pusher.h"
#include "game/stage/narrow_screen_view.h"
#include "game/stage/platform_rider.h"
#include "game/stage/settled_bed.h"
#include "game/stage/arm_animations.h"
#include "game/stage/conveyor.h"
#include "game/stage/catch_cards.h"
#include "game/stage/catch_tray.h"
#include "game/stage/coin_chime.h"
#include "game/stage/coin_hopper.h"
#include "game/stage/counter_label.h"
#include "game/stage/drain.h"
#include "game/stage/feeder.h"
#include "game/stage/stage_screen.h"
#include "game/stage/effect_player.h"
#include "game/stage/camera_turner.h"
#include "game/stage/weight_landing.h"
#include "game/stage/camera_controls.h"

namespace pelmo {

void register_game_behaviours(engine::component_registry& r) {
  r.add<dosimo>();
  r.add<ransu>();
  r.add<save_notice>();
  r.add<ikerude>();
  r.add<col>();
  // The three settings sliders come first, then `reset`, which holds a reference to each of them.
  r.add<sliderr>();
  r.add<silderr2>();
  r.add<silderr3>();
  r.add<reset>();
  r.add<date3>();
  // `senden` looks for an `ikerude` when it starts and offers its panel to that object's
  // `dialogs`; without one it shows the panel itself.
  r.add<senden>();
  r.add<net>();
  r.add<gui>();
  r.add<bbbb>();
  r.add<PusherScript>();
  r.add<aoi>();
  r.add<test>();
  r.add<test1>();
  r.add<omori>();
  r.add<Line>();
  r.add<anime>();
  r.add<aaaa>();
  r.add<del>();
  r.add<koukaon>();
  r.add<count>();
  // `un` holds a reference to a `no` and acts on it, so a scene needs both for the camera controls
  // to work.
  r.add<no>();
  r.add<un>();
  r.add<SABUN>();
  // Reads the `gui` and the `ransu` it refers to for sprites, names and owned counts.
  r.add<catch_cards>();
  r.add<coin_hopper>();
  r.add<coin_chime>();
  r.add<settled_start>();
  r.add<AD>();
  r.add<REWARD>();
  r.add<REWARD2>();
  r.add<INTER>();
  r.add<BANNER>();
  r.add<AD_GUI>();
  r.add<SAFE>();
}

}  // namespace pelmo
