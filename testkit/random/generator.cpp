#include "testkit/random/generator.h"

#include <cmath>

namespace kestro {

void seed_random(Kestro& k, double seconds_since_midnight) {
  k.random_state = static_cast<uint64_t>(std::llround(seconds_since_midnight * 100));
}

// SplitMix64: a fixed increment and a mixing function, so neighbouring seeds (one hundredth
// of a second apart) give unrelated sequences.
float random_number(Kestro& k) {
  k.random_state += 0x9E3779B97F4A7C15ULL;
  uint64_t z = k.random_state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / 16777216.0f;  // the top 24 bits
}

}  // namespace kestro
