/*
 * Converts importances to their stored words and back through one table.
 */
#include "services/notify/notification_types.h"

namespace services {

namespace {
// Indexed by enum value, so it must keep the enum's order; the bound of 4 in parse_importance is
// its length.
constexpr std::string_view importance_names[] = {"none", "low", "normal", "high"};
}

std::string_view importance_name(notification_importance i) { return importance_names[static_cast<int>(i)]; }

std::optional<notification_importance> parse_importance(std::string_view name) {
  for (int i = 0; i < 4; ++i)
    if (importance_names[i] == name) return static_cast<notification_importance>(i);
  return std::nullopt;
}

}  // namespace services
