/*
 * Checks that the seed alone fixes the sequence and that the values fill [0, 1) evenly.
 */
#include "testkit/random/generator.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "testkit/shell/testing.h"

namespace kestro {
namespace {

using testing::KestroTest;

using GeneratorTest = KestroTest;

// Reseeds before drawing, so two calls on the same k do not affect each other.
std::vector<float> sequence(Kestro& k, double seconds, int n) {
  seed_random(k, seconds);
  std::vector<float> values;
  for (int i = 0; i < n; ++i) values.push_back(random_number(k));
  return values;
}

TEST_F(GeneratorTest, TheSameTimeRepeatsASequenceAndAHundredthLaterDoesNot) {
  EXPECT_EQ(sequence(k, 45296.78, 20), sequence(k, 45296.78, 20));
  EXPECT_NE(sequence(k, 45296.78, 20), sequence(k, 45296.79, 20));
  EXPECT_NE(sequence(k, 0, 20), sequence(k, 0.01, 20));
}

TEST_F(GeneratorTest, ValuesStayBelowOneAndSpreadOverTheInterval) {
  seed_random(k, 0);  // midnight: the smallest seed
  std::array<int, 10> tenths{};
  for (int i = 0; i < 20000; ++i) {
    const float r = random_number(k);
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    ++tenths[static_cast<int>(r * 10)];
  }
  for (int count : tenths) {
    // Each tenth expects 2000 of the 20000 values; the seed is fixed, so the counts are the same
    // on each run.
    EXPECT_GT(count, 1800);
    EXPECT_LT(count, 2200);
  }
}

}  // namespace
}  // namespace kestro
