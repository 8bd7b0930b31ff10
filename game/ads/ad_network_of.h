// The world's advertising network for an ad behaviour; nullptr, with the
// reason logged, when the run has none (a scene tried without its host).
#pragma once

#include "engine/core/behaviour.h"
#include "services/ads/ad_network.h"

namespace pelmo {

services::ad_network* ad_network_of(const engine::behaviour& b);

}  // namespace pelmo
