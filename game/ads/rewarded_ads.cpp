/*
 * Gives the shared base each ad's unit id, coin grant and flag; coins and flags are static, so
 * they can be passed before the derived object is built.
 */
#include "game/ads/coin_rewarded_ad.h"
#include "game/ads/bonus_rewarded_ad.h"
#include "game/ads/single_instance.h"
#include "services/ads/ad_units.h"

namespace pelmo {

REWARD::REWARD() : rewarded_ad_behaviour(services::rewarded_unit_id, coins, rewardnow) {}
bool REWARD::claim_instance() { return claim_single_instance(Instance, *this); }

REWARD2::REWARD2() : rewarded_ad_behaviour(services::rewarded_second_unit_id, coins, rewardnow2) {}
bool REWARD2::claim_instance() { return claim_single_instance(Instance, *this); }

}  // namespace pelmo
