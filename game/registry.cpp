#include "game/registry.h"

#include "engine/core/registry.h"
#include "game/ads/AD.h"
#include "game/ads/AD_GUI.h"
#include "game/ads/BANNER.h"
#include "game/ads/INTER.h"
#include "game/ads/REWARD.h"
#include "game/ads/REWARD2.h"
#include "game/data/dosimo.h"
#include "game/data/ransu.h"
#include "game/device/SAFE.h"
#include "game/menu/col.h"
#include "game/menu/date3.h"
#include "game/menu/ikerude.h"
#include "game/menu/net.h"
#include "game/menu/reset.h"
#include "game/menu/senden.h"
#include "game/menu/silderr2.h"
#include "game/menu/silderr3.h"
#include "game/menu/sliderr.h"
#include "game/stage/Line.h"
#include "game/stage/PusherScript.h"
#include "game/stage/SABUN.h"
#include "game/stage/aaaa.h"
#include "game/stage/anime.h"
#include "game/stage/aoi.h"
#include "game/stage/bbbb.h"
#include "game/stage/count.h"
#include "game/stage/del.h"
#include "game/stage/feeder.h"
#include "game/stage/gui.h"
#include "game/stage/koukaon.h"
#include "game/stage/no.h"
#include "game/stage/omori.h"
#include "game/stage/un.h"

namespace pelmo {

void register_game_behaviours(engine::component_registry& r) {
  r.add<dosimo>();
  r.add<ransu>();
  r.add<ikerude>();
  r.add<col>();
  r.add<sliderr>();
  r.add<silderr2>();
  r.add<silderr3>();
  r.add<reset>();
  r.add<date3>();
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
  r.add<no>();
  r.add<un>();
  r.add<SABUN>();
  r.add<AD>();
  r.add<REWARD>();
  r.add<REWARD2>();
  r.add<INTER>();
  r.add<BANNER>();
  r.add<AD_GUI>();
  r.add<SAFE>();
}

}  // namespace pelmo
