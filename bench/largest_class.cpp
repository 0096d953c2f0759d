/*
 * Generates a whole class from arithmetic on page, column and student numbers and writes it as
 * three files. write_largest_class builds header, names and marks in memory; marks_record fills
 * one fixed-length record from column_header and grade, which both rest on subset_of or
 * column_index. No state is kept between calls, so a test can ask student_name, column_header and
 * grade for the values the files hold.
 */
#include "bench/largest_class.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "gradebook/classfiles/class_layout.h"

namespace bench {

namespace {

using gb::kCellWidth;
using gb::kColumnsPerPage;
using gb::kMarksRecordLength;
using gb::kStudents;

// 25 surnames times 4 given names make the 100 students. The longest result, such as "KOWALSKI,
// SAMUEL", has 16 characters and fits a stored name of 18.
constexpr std::array<std::string_view, 25> kSurnames = {
    "GARCIA", "SMITH", "NGUYEN",   "JOHNSON", "OKAFOR", "MULLER", "ROSSI",  "KOWALSKI", "TANAKA",
    "SILVA",  "BROWN", "ANDERSEN", "DUBOIS",  "HASSAN", "MURPHY", "PATEL",  "LOPEZ",    "WILSON",
    "IVANOV", "KIM",   "O'BRIEN",  "SCHMIDT", "JONES",  "BERG",   "FISCHER"};
constexpr std::array<std::string_view, 4> kGivenNames = {"ANNA", "JOSE", "MEI", "SAMUEL"};
// The weight a teacher gives each subset, in the order of kSubsetNames.
constexpr std::array<std::string_view, 9> kWeights = {"1", "3", "0.5", "2", "5",
                                                      "4", "2", "1",   "1"};

// A fixed mix of the numbers (splitmix64), so a grade depends only on where it stands.
uint64_t mix(uint64_t a, uint64_t b = 0, uint64_t c = 0) {
  uint64_t x = a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL) * 0xBF58476D1CE4E5B9ULL ^
               (c + 0x94D049BB133111EBULL);
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

int column_index(int page, int column) {
  return static_cast<int>(gb::record_of(page, column)) - 1;
}

// Seven shares no factor with nine, so the ten neighbouring columns of a page use all nine
// subsets. Page 1 starts with 1, 8, 6: TEST, PART, ESSAY.
int subset_of(int page, int column) {
  return (column_index(page, column) * 7 + page) % 9;
}

// Also cuts a text longer than `width`, so the fields behind it never shift.
std::string padded(std::string text, int width) {
  text.resize(width, ' ');
  return text;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test, as the last buffered bytes may fail only here.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Marks record of one grade column: blanks (the unused bytes and the never-edited row
// included), the column header and the grades of students 1-100.
std::string marks_record(int page, int column) {
  const ColumnHeader header = column_header(page, column);
  std::string record(kMarksRecordLength, ' ');
  const auto set = [&](int field, const std::string& text) {
    record.replace(gb::field_offset(field), kCellWidth, padded(text, kCellWidth));
  };
  set(gb::kDateField, header.date);
  set(gb::kWeightField, header.weight);
  set(gb::kBasedOnField, header.based_on);
  for (int k = 1; k <= kStudents; ++k) set(gb::grade_field(k), grade(page, column, k));
  return record;
}

}  // namespace

std::string student_name(int k) {
  // Spread the students over the alphabet so that the sort has work to do on every row.
  const int n = (k * 37) % kStudents;
  // 37 shares no factor with 100, so n takes each value from 0 to 99 once and no name repeats.
  // Student 1 has n = 37: surname 12, given name 1, "DUBOIS, JOSE".
  return std::string(kSurnames[n % kSurnames.size()]) + ", " +
         std::string(kGivenNames[n / kSurnames.size()]);
}

ColumnHeader column_header(int page, int column) {
  const int n = column_index(page, column);
  const int month = (n / 22 % 10 + 8) % 12 + 1;  // September to June
  // 1 to 22, plus 0 to 5 that changes after each round of ten months: 27 at most, valid in
  // February too.
  const int day = n % 22 + 1 + n / 220 % 6;
  char date[16];
  std::snprintf(date, sizeof date, "%02d/%02d", month, day);
  const int subset = subset_of(page, column);
  return {date, std::string(kWeights[subset]), std::string(kSubsetNames[subset])};
}

std::string grade(int page, int column, int k) {
  const uint64_t h = mix(page, column, k);
  if (h % 100 < 6) return "";  // absent
  const int ability = 62 + (k * 29) % 34;
  // Ability is 62 to 95, so the score is 47 to 105 before the cap at 100.
  const int score = std::min(100, std::max(0, ability + static_cast<int>(h / 100 % 26) - 15));
  if (subset_of(page, column) == 0 && h / 3000 % 4 == 0) {
    // 87 becomes "9/10"; 100 becomes "10/10", which just fills a cell.
    return std::to_string((score + 5) / 10) + "/10";  // a quiz marked out of ten
  }
  if (h / 3000 % 20 == 0 && score < 100) return std::to_string(score) + ".5";
  return std::to_string(score);
}

void write_largest_class(const std::string& folder) {
  const std::string base = folder + "/" + std::string(kLargestClassName);
  write_file(base + std::string(gb::kHeaderExtension), std::to_string(kLargestPages) + ",1\r\n");
  std::string names;
  for (int k = 1; k <= kStudents; ++k) names += padded(student_name(k), gb::kNamesRecordLength);
  write_file(base + std::string(gb::kNamesExtension), names);
  std::string marks;
  marks.reserve(static_cast<size_t>(kLargestPages) * kColumnsPerPage * kMarksRecordLength);
  // Columns run inside pages, the order in which readers compute a record's offset.
  for (int page = 1; page <= kLargestPages; ++page) {
    for (int column = 1; column <= kColumnsPerPage; ++column) marks += marks_record(page, column);
  }
  write_file(base + std::string(gb::kMarksExtension), marks);
}

}  // namespace bench
