// Sort and compress in memory: the two rearranging routines on a class that is never written,
// without the program's top.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gradebook/classfiles/sort.h"
#include "gradebook/classfiles/students.h"
#include "gradebook/gradebook_testing.h"

namespace gb {
namespace {

using testing::padded;

// A class in memory only, for the two rearranging routines.
struct Rows {
  con::HeadlessConsole h{con::system_file_system()};
  con::Files files{con::system_file_system()};
  Gradebook g{h.console, files, testing::no_errors_expected()};

  // Student k named `name`, with the text "k" in grade column 1 and "c" + k in column 10.
  void put(int k, const std::string& name) {
    const int s = (k - 1) / 20 + 1, r = (k - 1) % 20 + 1;
    name_cell(g, s, r) = padded(name);
    grade_cell(g, s, r, 1) = padded(std::to_string(k), 5);
    grade_cell(g, s, r, 10) = padded("c" + std::to_string(k), 5);
  }
  std::string name(int j) { return name_cell(g, (j - 1) / 20 + 1, (j - 1) % 20 + 1); }
  std::string grade(int j, int c) { return grade_cell(g, (j - 1) / 20 + 1, (j - 1) % 20 + 1, c); }
};

TEST(SortRows, OneDotPerGap) {
  const std::pair<int, int> cases[] = {{0, 1},  {1, 1},  {4, 1},  {5, 2},  {13, 2},
                                       {14, 3}, {40, 3}, {41, 4}, {100, 4}};
  for (const auto& [n, dots] : cases) {
    Rows rows;
    for (int k = 1; k <= n; ++k) rows.put(k, "N" + std::to_string(1000 - k));
    rows.g.screen.locate(12, 59, 0);
    const int count = compress_rows(rows.g);
    EXPECT_EQ(count, n);
    sort_rows(rows.g, count);
    EXPECT_EQ(rows.h.row(12).substr(58, dots + 1), std::string(dots, '.') + " ") << n;
  }
}

// Names from every section, out of order and with gaps: gathered from section 1, row 1 on,
// sorted by character code over all 18 characters, each keeping its grades.
TEST(SortRows, CompressesAndSortsWithTheGrades) {
  Rows rows;
  const std::vector<std::pair<int, std::string>> students = {
      {100, "ADAMS JR"}, {3, "ZOLA"}, {55, "ADAMS"}, {21, "9LIVES"}, {70, "BROWN"},
      {22, "ADAMS"},     {1, "MOE"},  {99, "B"},     {41, "AB"},     {80, "ABE"}};
  for (const auto& [k, name] : students) rows.put(k, name);
  rows.g.sheet_cells(7, 1, Half::kNames, 1) = padded("");  // a name typed and blanked
  rows.g.sheet_cells(11, 3, Half::kGrades, 1) = "44   ";   // ... with a grade (row 7, column 3)
  rows.g.sheet_cells(2, 1, Half::kNames, 1) = std::string(18, '\0');  // never written
  rows.g.sheet_cells(6, 2, Half::kGrades, 1) = "33   ";  // ... with a grade (row 2, column 2)
  const int count = compress_rows(rows.g);
  sort_rows(rows.g, count);
  ASSERT_EQ(count, 10);
  std::vector<std::pair<std::string, int>> expected;
  for (const auto& [k, name] : students) expected.emplace_back(padded(name), k);
  std::sort(expected.begin(), expected.end());
  for (int j = 1; j <= 10; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(rows.name(j), expected[j - 1].first);
    const int k = std::stoi(rows.grade(j, 1));
    EXPECT_EQ(rows.grade(j, 10), padded("c" + std::to_string(k), 5));
    if (expected[j - 1].first != padded("ADAMS")) {
      EXPECT_EQ(k, expected[j - 1].second);
    }
  }
  EXPECT_EQ(rows.name(1), padded("9LIVES"));
  EXPECT_EQ(rows.name(5), padded("ADAMS"));
  EXPECT_EQ(rows.name(6), padded("ADAMS JR"));
  // A row left behind is emptied; the blank-named rows students moved into lost their grades.
  EXPECT_EQ(rows.name(100), "");
  EXPECT_EQ(rows.grade(100, 1), "");
  for (int j = 1; j <= 20; ++j) {
    EXPECT_NE(rows.grade(j, 2), "33   ") << j;
    EXPECT_NE(rows.grade(j, 3), "44   ") << j;
  }
}

// Character codes above 127 (from a names file written elsewhere) sort after the letters.
TEST(SortRows, CodesAbove127ComeAfterTheLetters) {
  const std::string erik = std::string(1, '\x8E') + "RIK";
  Rows rows;
  rows.put(1, erik);
  rows.put(2, "ZED");
  sort_rows(rows.g, compress_rows(rows.g));
  EXPECT_EQ(rows.name(1), padded("ZED"));
  EXPECT_EQ(rows.name(2), padded(erik));
  EXPECT_EQ(rows.grade(2, 1), "1    ");
}

TEST(SortRows, RowsNoStudentMovesIntoKeepTheirGrades) {
  Rows rows;
  rows.put(1, "SMITH");
  rows.put(2, "JONES");
  rows.g.sheet_cells(3, 1, Half::kNames, 1) = padded("");
  rows.g.sheet_cells(7, 4, Half::kGrades, 1) = "44   ";
  sort_rows(rows.g, compress_rows(rows.g));
  EXPECT_EQ(rows.name(1), padded("JONES"));
  EXPECT_EQ(rows.grade(1, 1), "2    ");
  EXPECT_EQ(rows.g.sheet_cells(3, 1, Half::kNames, 1), padded(""));
  EXPECT_EQ(rows.g.sheet_cells(7, 4, Half::kGrades, 1), "44   ");
}

}  // namespace
}  // namespace gb
