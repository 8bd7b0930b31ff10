// The automation's command for the stand-in review store
// (docs/automation.md):
//
//   review ok|fail-request|fail-launch   how the next review flow ends
//
// Header-only, so that the service does not depend on the automation's
// library.
#pragma once

#include <string>

#include "engine/testing/automation.h"
#include "services/review/stand_in_review_store.h"

namespace services {

inline void add_review_commands(engine::automation& a, stand_in_review_store& store) {
  a.add_command("review", [&store](std::string_view args, std::ostream&) {
    const auto outcome = review_outcome_from_text(args);
    if (!outcome) throw engine::command_error("usage: review ok|fail-request|fail-launch");
    store.set_next_outcome(*outcome);
  });
}

}  // namespace services
