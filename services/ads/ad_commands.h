// The automation's `ad` commands, which script the house-ad network
// (docs/services.md):
//
//   ad next REWARD|REWARD2|INTER|BANNER ok|error TEXT|none
//                      the outcome of that unit's next load to complete (a
//                      load already under way counts); queued in order
//   ad finish          the shown ad runs to its end: reward, then closed
//   ad close           the shown ad is closed before its end
//   ad click           the player taps the shown ad
//   ad fail-show TEXT  the next full-screen ad to open fails to show
//   ad init ok|fail    the outcome of the initialisation under way (or next)
//   ad status          one line per thing the network is doing
//
// finish, close and click act at once and fail when no full-screen ad is
// being shown. Header-only, so that the network's library does not depend
// on the automation's.
#pragma once

#include <string>

#include "engine/core/fields.h"
#include "engine/testing/automation.h"
#include "services/ads/house_ad_network.h"

namespace services {

inline void add_ad_commands(engine::automation& a, house_ad_network& ads) {
  a.add_command("ad", [&ads](std::string_view args, std::ostream& out) {
    const auto [verb, rest] = engine::split_first(args);
    const auto shown = [](bool was_shown) {
      if (!was_shown) throw engine::command_error("no full-screen ad is being shown");
    };
    if (verb == "next") {
      const auto [name, outcome_text] = engine::split_first(rest);
      const auto unit = ads.settings().units.by_script_name(name);
      if (!unit)
        throw engine::command_error("ad next: the ad is REWARD, REWARD2, INTER or BANNER, not \"" +
                                    std::string(name) + "\"");
      const auto outcome = parse_load_outcome(outcome_text);
      if (!outcome)
        throw engine::command_error("ad next: the outcome is ok, error TEXT or none, not \"" +
                                    std::string(outcome_text) + "\"");
      ads.script_load(*unit, *outcome);
    } else if (verb == "finish" && rest.empty()) {
      shown(ads.finish_shown());
    } else if (verb == "close" && rest.empty()) {
      shown(ads.close_shown());
    } else if (verb == "click" && rest.empty()) {
      shown(ads.click_shown());
    } else if (verb == "fail-show" && !rest.empty()) {
      ads.script_show_failure(std::string(rest));
    } else if (verb == "init" && (rest == "ok" || rest == "fail")) {
      ads.script_initialisation(rest == "ok");
    } else if (verb == "status" && rest.empty()) {
      for (const std::string& line : ads.status_lines()) out << engine::escape_line(line) << '\n';
    } else {
      throw engine::command_error(
          "usage: ad next REWARD|REWARD2|INTER|BANNER ok|error TEXT|none, ad finish, ad close, "
          "ad click, ad fail-show TEXT, ad init ok|fail, ad status");
    }
  });
}

}  // namespace services
