/*
 * Turns the other grades' contributions into a needed final score and narrows doubles to singles,
 * in both cases comparing with the single-precision range before the cast.
 */
#include "testkit/finalscore/score_needed.h"

#include <cmath>
#include <limits>

namespace kestro {

float saturated_single(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

ScoreNeeded score_needed(int passing_score, const Contributions& c, float final_exam_weight) {
  if (final_exam_weight == 0) return {ScoreNeeded::kNoFinalWeight, 0};
  const double lacking = double{1.0} * passing_score - c.homework - c.quiz - c.test;
  const double needed = std::nearbyint(lacking / (double{final_exam_weight} / 100));
  // Written as a negated comparison so that NaN, which fails every ordered comparison, ends here
  // together with the infinities.
  if (!(std::fabs(needed) <= std::numeric_limits<float>::max())) return {ScoreNeeded::kNoValue, 0};
  return {ScoreNeeded::kValue, static_cast<float>(needed)};
}

}  // namespace kestro
