/*
 * Pins the per-item arithmetic to exact results: group sizes, difficulty, discriminability, and
 * the texts chosen from them. Floats are compared with EXPECT_EQ, without tolerance, so a change
 * in rounding or in where a value is narrowed to float can fail a test. The evaluation cases take
 * their input from item_indices rather than from literals, so they check the division and the
 * thresholds together.
 */
#include "testkit/model/indices.h"

#include <gtest/gtest.h>

namespace kestro {
namespace {

TEST(GroupSize, RoundsDownExactlyAndNeverUp) {
  struct Case {
    int16_t total, percent, size;
  };
  // The result is floored, not truncated: -10 at 33 gives -3.3 and so -4, where integer division
  // would give -3.
  const Case cases[] = {
      {30, 27, 8},   {100, 27, 27}, {10, 33, 3},     {2, 33, 0},         {0, 50, 0}, {3, 33, 0},
      {300, 33, 99}, {-10, 33, -4}, {-100, 27, -27}, {32767, 50, 16383},  // the product needs more
                                                                          // than 16 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(group_size_of(c.total, c.percent), c.size) << c.total << " at " << c.percent;
  }
}

TEST(ItemIndices, TheWorkedExample) {
  // 30 tests at 27 %: groups of 8; 18 right, 7 upper, 2 lower, 4 choices.
  const ItemIndices ix = item_indices(30, 8, 4, 18, 7, 2);
  EXPECT_EQ(ix.difficulty, 60.0f);
  EXPECT_EQ(ix.percent_wrong, 40.0f);
  // Right percentage less wrong percentage over choices - 1, worked in double and narrowed once:
  // 60 - 40 / 3 = 46.67.
  EXPECT_EQ(ix.corrected_difficulty, static_cast<float>(60.0 - 40.0 / 3));
  // (7 upper - 2 lower) / 8 per group = 0.625.
  EXPECT_EQ(ix.discriminability, 0.625f);
}

TEST(ItemIndices, AllRightAndNoneRight) {
  EXPECT_EQ(item_indices(30, 8, 4, 30, 8, 8).corrected_difficulty, 100.0f);
  EXPECT_EQ(item_indices(30, 8, 4, 30, 8, 8).discriminability, 0.0f);
  // With two choices the divisor is 1, so the full 100 is taken off; four choices take off only a
  // third.
  EXPECT_EQ(item_indices(30, 8, 2, 0, 0, 0).corrected_difficulty, -100.0f);
  EXPECT_EQ(item_indices(30, 8, 4, 0, 0, 0).corrected_difficulty, static_cast<float>(-100.0 / 3));
  // (5 - -5) / 5 = 2: the quotient is not clamped to 1.
  EXPECT_EQ(item_indices(10, 5, 4, 5, 5, -5).discriminability, 2.0f);
}

TEST(Evaluation, ThresholdsAreMetExactlyInSinglePrecision) {
  struct Case {
    int upper, lower, group;
    const char* text;
  };
  // 2/5, 19/100 and 3/20 are exactly on the thresholds; a double comparison of 19/100 with
  // 0.19f would fall short of it.
  const Case cases[] = {
      {2, 0, 5, "Excellent Discriminating Power"},
      {5, 0, 8, "Excellent Discriminating Power"},
      {39, 0, 100, "Satisfactory Discriminating Power"},
      {19, 0, 100, "Satisfactory Discriminating Power"},
      {18, 0, 100, "Acceptable Discriminating Power"},
      {3, 0, 20, "Acceptable Discriminating Power"},
      {14, 0, 100, "Poor Discriminating Power"},
      {1, 0, 100, "Poor Discriminating Power"},
      {4, 4, 8, "Zero Discriminating Power -- Reject Item"},
      {3, 4, 8, "Negative Discriminating Power -- Reject Item"},
  };
  for (const Case& c : cases) {
    // The upper count also serves as the right count, which does not enter the discriminability.
    const float d = item_indices(1000, c.group, 4, c.upper, c.upper, c.lower).discriminability;
    EXPECT_EQ(evaluation(d), c.text) << c.upper << " - " << c.lower << " over " << c.group;
  }
}

TEST(SatisfactoryRange, ByChoices) {
  EXPECT_EQ(satisfactory_range(2), "60 - 95");
  EXPECT_EQ(satisfactory_range(3), "45 - 90");
  EXPECT_EQ(satisfactory_range(4), "35 - 85");
  EXPECT_EQ(satisfactory_range(7), "35 - 85");
}

}  // namespace
}  // namespace kestro
