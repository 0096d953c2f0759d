/*
 * Holds the arithmetic and wording of the item analysis as functions without shared state:
 * group_size_of gives the divisor that item_indices needs, and the discriminability from there is
 * what evaluation puts into words.
 */
#include "testkit/itemanalysis/indices.h"

namespace kestro {

int16_t group_size_of(int16_t total_tests, int16_t group_percentage) {
  const int product = int{total_tests} * int{group_percentage};
  // Integer division truncates toward zero; step down once more for a negative remainder.
  int size = product / 100;
  // 30 tests at 27 % give 810 and a size of 8; a product of -50 divides to 0 and steps down to -1.
  if (product % 100 < 0) --size;
  return static_cast<int16_t>(size);
}

ItemIndices item_indices(int total_tests, int group_size, int choices, int total_right,
                         int upper_right, int lower_right) {
  ItemIndices ix;
  ix.difficulty = static_cast<float>(double{1.0} * total_right / total_tests * 100);
  ix.percent_wrong = static_cast<float>(100 - double{ix.difficulty});
  ix.corrected_difficulty =
      static_cast<float>(double{ix.difficulty} - double{ix.percent_wrong} / (choices - 1));
  ix.discriminability = static_cast<float>(double(upper_right - lower_right) / group_size);
  return ix;
}

std::string_view satisfactory_range(int choices) {
  if (choices == 2) return "60 - 95";
  if (choices == 3) return "45 - 90";
  return "35 - 85";
}

std::string evaluation(float discriminability) {
  const float d = discriminability;
  const std::string power = " Discriminating Power";
  const std::string reject = " -- Reject Item";
  // The f suffix matters: 19 / 100 stored as a single equals 0.19f but lies just below the double
  // 0.19, and would miss its grade.
  if (d >= 0.40f) return "Excellent" + power;
  if (d >= 0.19f) return "Satisfactory" + power;
  if (d >= 0.15f) return "Acceptable" + power;
  if (d > 0) return "Poor" + power;
  if (d == 0) return "Zero" + power + reject;
  return "Negative" + power + reject;
}

}  // namespace kestro
