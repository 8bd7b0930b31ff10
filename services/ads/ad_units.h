// The game's four ad unit identifiers, settings of the build. The house-ad
// network serves any identifier; these are the ones the game asks for and
// the ones the automation's `ad` commands name REWARD, REWARD2, INTER and
// BANNER.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

inline constexpr std::string_view rewarded_unit_id = "pelmo-house/rewarded-200";
inline constexpr std::string_view rewarded_second_unit_id = "pelmo-house/rewarded-500";
inline constexpr std::string_view interstitial_unit_id = "pelmo-house/interstitial";
inline constexpr std::string_view banner_unit_id = "pelmo-house/banner";

struct ad_units {
  std::string rewarded{rewarded_unit_id};
  std::string rewarded_second{rewarded_second_unit_id};
  std::string interstitial{interstitial_unit_id};
  std::string banner{banner_unit_id};

  // The unit of a script name: REWARD, REWARD2, INTER or BANNER.
  std::optional<std::string> by_script_name(std::string_view name) const {
    if (name == "REWARD") return rewarded;
    if (name == "REWARD2") return rewarded_second;
    if (name == "INTER") return interstitial;
    if (name == "BANNER") return banner;
    return std::nullopt;
  }
};

}  // namespace services
