/*
 * Walks two sorted lists together, the stored touching set and this step's pairs: a pair found
 * only in the old list ends, one only in the new list begins, and one in both gives no event. The
 * new list then becomes the stored set.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <tuple>

namespace engine::physics {

namespace {

auto key(const touching_pair& p) { return std::tie(p.a, p.b); }
bool before(const touching_pair& l, const touching_pair& r) { return key(l) < key(r); }
bool same(const touching_pair& l, const touching_pair& r) { return key(l) == key(r); }

contact_event event_of(contact_kind kind, const touching_pair& p) {
  return {kind, p.a, p.b, p.user_a, p.user_b, p.point, p.normal};
}

}  // namespace

void contact_tracker::update(std::vector<touching_pair>& now, std::vector<contact_event>& out) {
  // Stable, so that the first of several duplicates is the one unique keeps, with its point and
  // normal.
  std::stable_sort(now.begin(), now.end(), before);
  now.erase(std::unique(now.begin(), now.end(), same), now.end());

  auto old_it = touching_.begin();
  auto new_it = now.begin();
  begins_.clear();
  while (old_it != touching_.end() || new_it != now.end()) {
    if (new_it == now.end() || (old_it != touching_.end() && before(*old_it, *new_it))) {
      out.push_back(event_of(contact_kind::end, *old_it++));
    } else if (old_it == touching_.end() || before(*new_it, *old_it)) {
      begins_.push_back(event_of(contact_kind::begin, *new_it++));
    } else {
      ++old_it;
      ++new_it;
    }
  }
  out.insert(out.end(), begins_.begin(), begins_.end());
  // Pairs that go on touching take their new point and normal here, for a later end to report.
  touching_.swap(now);
}

void contact_tracker::remove(body_id body, std::vector<contact_event>& out) {
  auto involved = [body](const touching_pair& p) { return p.a == body || p.b == body; };
  for (const auto& p : touching_)
    if (involved(p)) out.push_back(event_of(contact_kind::end, p));
  // remove_if keeps the remaining pairs in order, which the walk in update relies on.
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(), involved), touching_.end());
}

}  // namespace engine::physics
