// Score entry for menu letter S: one batch of up to 499 test scores, each checked, confirmed
// when zero and rounded to a whole number from 0 to 100, with the running totals and letter
// counts the statistics are computed from.
#pragma once

#include <cstdint>
#include <string_view>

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

// Why score entry refuses an answer.
enum class ScoreRefusal {
  kNone,
  kNotNonNegative,  // it fails the text test: it does not begin with a digit
  kAboveMaximum,    // its value is above 100
};

struct ScoreCheck {
  ScoreRefusal refusal = ScoreRefusal::kNone;
  float value = 0;  // the answer's value in single precision
};

// The checks score entry makes of an answer (without its surrounding blanks; an empty answer
// is taken as "0" before): the text test, then the maximum of 100. An accepted value may be 0,
// which the screen has confirmed and a file states, and is then rounded by round_score.
ScoreCheck check_score(std::string_view text);

// The score an accepted entry value (0 to 100) stands for: the whole number below it, plus 1
// when ten times its fractional part is 5 or more (99.5 gives 100, 84.49 gives 84).
int16_t round_score(float value);

}  // namespace kestro
