// The shared uniform random integer generator. Seedable for reproducible
// runs (`--seed N`); otherwise seeded from the system's entropy.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class random_source {
 public:
  random_source();
  void seed(std::uint64_t s) { gen_.seed(s); }
  // A uniform integer in [min, max], both ends included; min > max swaps them.
  int range_inclusive(int min, int max);
  // A uniform float in [min, max).
  float range(float min, float max);

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
