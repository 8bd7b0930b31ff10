// Fires an animator trigger on a scene object, for the machine parts whose
// scenes bind animations ("otita", "go", "go2") to what happens in play.
#pragma once

#include <string_view>

#include "engine/core/object.h"

namespace pelmo {

// Fires `trigger` on the animator of `target`. An empty reference does
// nothing; an object without an animator is a set-up fault and is logged.
void fire_trigger(const engine::object_ref& target, std::string_view trigger);

}  // namespace pelmo
