// Menu letter S, statistics and score distribution: score entry, then the TEST STATISTICS,
// SCORE DISTRIBUTION, SCORE RANKING and STANDARD (Z) SCORES screens, back to the main menu.
#pragma once

#include "testkit/shell/state.h"

namespace kestro {

// Runs one statistics session. A batch of equal scores is answered with "All the scores you
// entered were the same!  Start over." and a new batch; F before any score goes straight back.
// Ends with a cleared screen (or leaves for the main menu through Esc at a pause).
void run_statistics(Kestro& k);

}  // namespace kestro
