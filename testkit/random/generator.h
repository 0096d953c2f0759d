// The program's pseudo-random generator: uniform values in [0, 1), seeded from the time of
// day. Its whole state is Kestro::random_state, so a test that sets the clock repeats a draw.
#pragma once

#include "testkit/shell/state.h"

namespace kestro {

// Seeds the generator from the seconds since midnight (the hundredths count).
void seed_random(Kestro& k, double seconds_since_midnight);

// The next value, uniform in [0, 1): a multiple of 2^-24, so it is exact as a float and
// n * value + 1 stays below n + 1 for every n the program uses.
float random_number(Kestro& k);

}  // namespace kestro
