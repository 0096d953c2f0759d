// Score entry for menu letter S: one batch of up to 499 test scores, each checked, confirmed
// when zero and rounded to a whole number from 0 to 100, with the running totals and letter
// counts the statistics are computed from.
#pragma once

#include <cstdint>

#include "testkit/shell/state.h"

namespace kestro {

// How a batch ended.
enum class BatchEnd {
  kEmpty,    // F before any score: nothing to compute
  kAllSame,  // one score, or every score equal to the one before it
  kReady,    // at least two scores, not all equal
};

// Resets the batch's counts and totals (score_list, lowest_score and highest_score are
// overwritten as scores arrive), draws the entry screen and asks "Grade for Test #" until F
// or until score 499 is stored. Clears the screen at the end.
BatchEnd enter_scores(Kestro& k);

// The score an accepted entry value (0 to 100) stands for: the whole number below it, plus 1
// when ten times its fractional part is 5 or more (99.5 gives 100, 84.49 gives 84).
int16_t round_score(float value);

}  // namespace kestro
