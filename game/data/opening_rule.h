// The opening rule the menu applies to its copy of the unlock table on every
// load: a stage opens once the lock that leads to it was ever caught, even
// where the stored unlock table lacks the entry. Pure; any thread.
#pragma once

#include <span>

namespace pelmo {

// For each row, in order: when any of its prize-count entries in gomi is 0 or
// more (caught at least once), sets its unlock entry in lomi to 1. Never sets
// an entry back to 0. Rows whose entries lie outside the given tables are
// skipped.
//
//   gomi 199         -> lomi[1] (stage 2)
//   gomi 194         -> lomi[2] (stage 3)
//   gomi 61, 62, 63  -> lomi[3] (stage 4)
//   gomi 58, 59, 60  -> lomi[4] (stage 5)
//   gomi 198         -> lomi[5] (stage 6)
//   gomi 197         -> lomi[6] (stage 7)
//   gomi 64, 65, 66  -> lomi[7] (stage 8)
//   gomi 196         -> lomi[8] (stage 9)
void apply_opening_rule(std::span<const int> gomi, std::span<int> lomi);

}  // namespace pelmo
