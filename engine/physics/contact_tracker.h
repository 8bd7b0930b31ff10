// Turns each step's set of touching body pairs into begin and end events.
// Knows nothing of Bullet: the world hands it the pairs it read from the
// collision manifolds. One begin and, later, one end per pair and touch.
#pragma once

#include <vector>

#include "engine/physics/contact_event.h"

namespace engine::physics {

// One touching pair of a step; a < b.
struct touching_pair {
  body_id a;
  body_id b;
  std::uint64_t user_a = 0;
  std::uint64_t user_b = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // from a towards b
};

class contact_tracker {
 public:
  // Replaces the touching set with `now` (any order, duplicates allowed: the
  // first of a pair wins) and appends to `out` the ends of pairs that no
  // longer touch, then the begins of new ones, each sorted by (a, b). `now`
  // is left with the old set's storage, for reuse as the next step's scratch.
  void update(std::vector<touching_pair>& now, std::vector<contact_event>& out);

  // Appends to `out` an end for every pair the body is in, sorted, and
  // forgets those pairs, so that the next update reports nothing for them.
  void remove(body_id body, std::vector<contact_event>& out);

  const std::vector<touching_pair>& touching() const { return touching_; }

 private:
  std::vector<touching_pair> touching_;  // sorted by (a, b), unique
  std::vector<contact_event> begins_;    // scratch of update
};

}  // namespace engine::physics
