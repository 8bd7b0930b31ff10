/*
 * Keeps component types by name; adding a name again replaces the earlier entry.
 */
#include "engine/core/registry.h"

namespace engine {

void component_registry::add(component_type t) {
  // Copied first, since t is moved from below.
  std::string key = t.name;
  types_[std::move(key)] = std::move(t);
}

const component_type* component_registry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

}  // namespace engine
