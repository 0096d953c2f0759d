/*
 * Computes an item's indices one from another: difficulty gives percent wrong, both give the
 * corrected difficulty, and the two groups give discriminability separately. The divisors are not
 * checked here, so total_tests, group_size and choices - 1 must not be zero. Discriminability
 * alone then decides the rating and the evaluation built on it.
 */
#include "testkit/model/indices.h"

namespace kestro {

int group_size_of(int total_tests, int group_percentage) {
  const int64_t product = int64_t{total_tests} * group_percentage;
  // Integer division truncates toward zero; step down once more for a negative remainder.
  int64_t size = product / 100;
  // -10 tests at 33 % make -330: the quotient is -3 and the remainder -30, so the size becomes -4.
  if (product % 100 < 0) --size;
  return static_cast<int>(size);
}

float difficulty_of(int total_tests, int total_right) {
  return static_cast<float>(double{1.0} * total_right / total_tests * 100);
}

float percent_wrong_of(float difficulty) {
  return static_cast<float>(100 - double{difficulty});
}

float corrected_difficulty_of(float difficulty, float percent_wrong, int choices) {
  // 40 % right with 5 choices gives 40 - 60 / 4 = 25.
  return static_cast<float>(double{difficulty} - double{percent_wrong} / (choices - 1));
}

float discriminability_of(int group_size, int upper_right, int lower_right) {
  return static_cast<float>(double(upper_right - lower_right) / group_size);
}

ItemIndices item_indices(int total_tests, int group_size, int choices, int total_right,
                         int upper_right, int lower_right) {
  ItemIndices ix;
  ix.difficulty = difficulty_of(total_tests, total_right);
  ix.percent_wrong = percent_wrong_of(ix.difficulty);
  ix.corrected_difficulty = corrected_difficulty_of(ix.difficulty, ix.percent_wrong, choices);
  ix.discriminability = discriminability_of(group_size, upper_right, lower_right);
  return ix;
}

std::string_view satisfactory_range(int choices) {
  if (choices == 2) return "60 - 95";
  if (choices == 3) return "45 - 90";
  return "35 - 85";
}

std::string_view rating(float discriminability) {
  const float d = discriminability;
  if (d >= 0.40f) return "Excellent";
  // 19 / 100 stored as single lies just below the double 0.19, so without the f it would miss this
  // step.
  if (d >= 0.19f) return "Satisfactory";
  if (d >= 0.15f) return "Acceptable";
  if (d > 0) return "Poor";
  if (d == 0) return "Zero";
  return "Negative";
}

bool rejected(float discriminability) {
  // The negation also rejects a NaN, which rating likewise lets fall through to Negative.
  return !(discriminability > 0);
}

std::string evaluation(float discriminability) {
  return std::string(rating(discriminability)) + " Discriminating Power" +
         std::string(rejected(discriminability) ? kRejectItem : "");
}

}  // namespace kestro
