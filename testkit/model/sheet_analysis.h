// A whole response sheet as a value and its analysis: the students' totals and groups, each
// item's counts overall, by group and by option chosen, and the measures the screens do not
// have: each item's corrected point-biserial, the test's mean, SD, KR-20 and standard error of
// measurement. A measure without a value (a variance of 0, a single item) is left empty.
// cli/response_sheet.h reads a sheet from a file; indices.h has the per-item indices.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestro {

// Options are numbered from 1 (A or 1) to kMaxOptions (G or 7); 0 is no answer.
inline constexpr int kMaxOptions = 7;

// A sheet of answers by students to items.
struct ResponseSheet {
  int items = 0;
  long students = 0;
  bool scored = false;           // a sheet of 1 and 0 without a key
  std::vector<uint8_t> key;      // per item its right option (empty for a scored sheet)
  std::vector<uint8_t> answers;  // students x items, row by row: the option chosen, or 0;
                                 // in a scored sheet 1 right and 0 wrong
  int choices = 0;               // the items' number of choices; 0 when not known
  std::string key_source;        // where the key came from, for the report
};

// The letter of option 1 to 7: 'A' to 'G'.
inline char option_letter(int option) {
  return static_cast<char>('A' + option - 1);
}

enum class Group : uint8_t { kUpper, kMiddle, kLower };
inline constexpr int kGroups = 3;

struct ItemCounts {
  long right = 0;
  long upper_right = 0;
  long lower_right = 0;
  // How many in each group chose each option; index 0 is no answer.
  std::array<std::array<long, kGroups>, kMaxOptions + 1> chosen{};
  // The correlation of the item (1 right, 0 wrong) with the total of the other items, over
  // all students; none when either has a variance of 0.
  std::optional<double> point_biserial;
};

struct SheetAnalysis {
  long students = 0;
  int items = 0;
  long group_size = 0;
  std::vector<long> totals;   // per student: items right
  std::vector<Group> groups;  // per student
  std::vector<ItemCounts> item_counts;
  double mean = 0;                // of the totals
  double standard_deviation = 0;  // of the totals, over all students (population)
  std::optional<double> kr20;     // none with one item or a variance of 0
  std::optional<double> sem;      // standard_deviation x sqrt(1 - kr20)
};

// Puts students into groups by total: in order of total, highest first, students with equal
// totals in the order of the sheet; the first group_size of that order are the upper group,
// the last group_size the lower group, the rest the middle group. 2 x group_size must not
// exceed the number of students.
std::vector<Group> assign_groups(const std::vector<long>& totals, long group_size);

// The answer that is right for each item: the key's option, or 1 on a scored sheet.
std::vector<uint8_t> right_answers(const ResponseSheet& sheet);

// Analyses the sheet with groups of group_size (0 allowed: the groups are then empty).
SheetAnalysis analyse_sheet(const ResponseSheet& sheet, long group_size);

// The difficulty of item i (from 0) of an analysis, and its discriminability (the groups
// must not be empty), as indices.h computes them.
float item_difficulty(const SheetAnalysis& a, int i);
float item_discriminability(const SheetAnalysis& a, int i);

}  // namespace kestro
