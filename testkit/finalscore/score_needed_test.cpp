/*
 * Checks the rounding and range of the needed score, the two outcomes without a score, and the
 * narrowing to single precision.
 */
#include "testkit/finalscore/score_needed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestro {
namespace {

TEST(ScoreNeeded, RoundsHalvesToEvenAndMayLieBeyondTheScale) {
  struct Case {
    int passing;
    Contributions c;
    float final_weight;
    float needed;
  };
  // A final weight of 50 % doubles the lacking points, so quarters in a contribution land exactly
  // on a half: 60 - 28.75 = 31.25 gives 62.5.
  const Case cases[] = {
      {60, {8, 16, 22}, 30, 47},      // (60 - 46) / 0.3 = 46.67
      {60, {28.75f, 0, 0}, 50, 62},   // 62.5
      {60, {28.25f, 0, 0}, 50, 64},   // 63.5
      {60, {7.5f, 0, 0}, 50, 105},    // above 100
      {60, {65, 0, 0}, 50, -10},      // below 0
      {60, {60, 0, 0}, 50, 0},        // exactly 0
      {100, {0, 0, 0}, 0.01f, 1e6f},  // beyond the 16-bit range, still a score
  };
  for (const Case& c : cases) {
    const ScoreNeeded n = score_needed(c.passing, c.c, c.final_weight);
    EXPECT_EQ(n.kind, ScoreNeeded::kValue) << c.needed;
    EXPECT_EQ(n.value, c.needed);
  }
}

TEST(ScoreNeeded, NoDivisionByZeroAndNoOverflow) {
  EXPECT_EQ(score_needed(60, {10, 20, 30}, 0).kind, ScoreNeeded::kNoFinalWeight);
  // 1e-40 is tiny but not zero, so it passes the zero test; 32767 / 1e-42 is then about 3.3e46,
  // too large for a single.
  EXPECT_EQ(score_needed(32767, {}, 1e-40f).kind, ScoreNeeded::kNoValue);
  const float inf = std::numeric_limits<float>::infinity();
  // 60 - inf is -inf, and subtracting -inf from that gives NaN.
  EXPECT_EQ(score_needed(60, {inf, -inf, 0}, 30).kind, ScoreNeeded::kNoValue);
}

TEST(SaturatedSingle, BeyondTheRangeGivesInfinities) {
  EXPECT_EQ(saturated_single(12.5), 12.5f);
  EXPECT_EQ(saturated_single(1e39), std::numeric_limits<float>::infinity());
  EXPECT_EQ(saturated_single(-1e39), -std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace kestro
