/*
 * All draws share one generator, so a seeded run repeats only if calls come in the same order.
 */
#include "engine/core/random.h"

#include <utility>

namespace engine {

random_source::random_source() : gen_(std::random_device{}()) {}

int random_source::range_inclusive(int min, int max) {
  if (min > max) std::swap(min, max);
  return std::uniform_int_distribution<int>(min, max)(gen_);
}

float random_source::range(float min, float max) {
  // Written as a negation so that a NaN bound also returns min.
  if (!(min < max)) return min;
  return std::uniform_real_distribution<float>(min, max)(gen_);
}

}  // namespace engine
