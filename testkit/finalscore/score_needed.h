// The score a student needs on the final exam: what the passing score still lacks after the
// other grades' contributions, divided by the final exam's share of the course grade, rounded
// to a whole number with halves to the even neighbour.
#pragma once

namespace kestro {

// What a student's grades other than the final bring to the course score, in points.
struct Contributions {
  float homework = 0;
  float quiz = 0;
  float test = 0;
};

struct ScoreNeeded {
  enum Kind {
    kValue,          // `value` holds the score needed (it may lie beyond 0 to 100)
    kNoFinalWeight,  // the final exam weighs 0 %: no score on it changes the course score
    kNoValue,        // the weightings give no finite score (a final weight far too small)
  } kind = kValue;
  float value = 0;
};

// (passing score - homework - quiz - test contributions) / (final exam weight / 100),
// evaluated in double and rounded halves to even; 62.5 gives 62 and 63.5 gives 64. Never
// divides by zero and never overflows: those cases come back as kNoFinalWeight or kNoValue.
ScoreNeeded score_needed(int passing_score, const Contributions& c, float final_exam_weight);

// A contribution or sum stored in single precision: the nearest single, or an infinity of
// the same sign beyond the single-precision range (so that nothing overflows on the way).
float saturated_single(double value);

}  // namespace kestro
