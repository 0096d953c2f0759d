// The arithmetic of item analysis: the size of the upper and lower groups, the difficulty and
// discriminability indices of one item in single precision, and the suggested satisfactory
// range and evaluation that go with them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestro {

// The number of tests in each of the upper and lower groups: total tests x percentage / 100,
// rounded down (toward minus infinity) and computed exactly, never rounded up. 30 tests at
// 27 % give 8, 100 at 27 % give 27, 2 at 33 % give 0, -10 at 33 % give -4. The percentage
// is at most 100, so the size always fits.
int group_size_of(int total_tests, int group_percentage);

// The indices of one item, each rounded to single precision when stored.
struct ItemIndices {
  float difficulty = 0;            // percent of all students who answered right
  float percent_wrong = 0;         // 100 - difficulty
  float corrected_difficulty = 0;  // difficulty corrected for guessing among the choices
  float discriminability = 0;      // (upper right - lower right) / group size
};

// Computes the indices of one item in the order above; each formula is evaluated in double
// and its result stored as single. Must hold first: total_tests and group_size are not 0,
// choices is from 2 to 7, and the counts are within the 16-bit range.
ItemIndices item_indices(int total_tests, int group_size, int choices, int total_right,
                         int upper_right, int lower_right);

// The formulas of item_indices one by one, for an item whose groups or choices may be unknown:
// difficulty (total_tests not 0), percent wrong, corrected difficulty (choices 2 to 7) and
// discriminability (group_size not 0).
float difficulty_of(int total_tests, int total_right);
float percent_wrong_of(float difficulty);
float corrected_difficulty_of(float difficulty, float percent_wrong, int choices);
float discriminability_of(int group_size, int upper_right, int lower_right);

// The suggested satisfactory range of the corrected difficulty index: "60 - 95" for 2
// choices, "45 - 90" for 3, "35 - 85" for 4 to 7.
std::string_view satisfactory_range(int choices);

// The suggested evaluation of a discriminability index, its thresholds (0.40, 0.19, 0.15)
// compared as single-precision values: "Excellent Discriminating Power" down to
// "Negative Discriminating Power -- Reject Item".
std::string evaluation(float discriminability);

// The evaluation's first word: "Excellent", "Satisfactory", "Acceptable", "Poor", "Zero" or
// "Negative"; and whether it says to reject the item (an index of 0 or below), with the words
// that end it then.
std::string_view rating(float discriminability);
bool rejected(float discriminability);
inline constexpr std::string_view kRejectItem = " -- Reject Item";

}  // namespace kestro
