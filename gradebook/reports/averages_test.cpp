/*
 * Checks the averages from the marks file through to the text of the report lines. Most tests
 * describe a class with ClassFixture, let Calculation write it, load it and run the calculation,
 * and then look at a report line, the sums or the screen. The cases cover weights, subset
 * matching, odd grade and weight texts, several pages, and which rows count as students. The last
 * test needs no class files and checks the indent and header lines by the number of subset names.
 */
#include "gradebook/reports/averages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gradebook/class_fixture_testing.h"
#include "gradebook/classfiles/class_files.h"
#include "gradebook/gradebook_testing.h"
#include "gradebook/reports/average_report.h"

namespace gb {
namespace {

using testing::ClassFixture;

// Pads a name to the 18 characters it takes in a report line, so that the expected lines can be
// joined from pieces.
std::string name_text(const std::string& name) {
  std::string text = name;
  text.resize(18, ' ');
  return text;
}

// The calculation on a class written to a fresh folder, as the Calculate command runs it
// after SCREEN #5: the page loaded, last_section found, the marks file read.
struct Calculation {
  // The order matters: the page is loaded before find_last_section looks at its names, and
  // clear_averages runs before the subset names are set because it wipes them. A marks_pages of 0
  // gives a marks file without records.
  Calculation(const ClassFixture& cls, const std::vector<std::string>& subsets,
              int marks_pages = -1) {
    cls.write(marks_pages);
    g.class_name = "ABC     ";
    load_class_page(g);
    clear_averages(g);
    for (size_t j = 0; j < subsets.size(); ++j) {
      g.subset_names[j + 1] = subsets[j];
      // Padded to five characters as a box on the screen would leave it; a shorter name would not
      // match any "Mark Based on" field of five.
      g.subset_names[j + 1].resize(5, ' ');
    }
    g.subset_count = static_cast<int>(subsets.size());
    find_last_section(g);
    calculate_averages(g);
  }
  con::TempDir dir;
  con::HeadlessConsole h;
  con::Files files;
  // Declared after the console and the files because it is built from both; members are destroyed
  // in reverse order, so the folder goes last.
  Gradebook g{h.console, files};
};

struct AverageCase {
  const char* what;
  std::function<void(ClassFixture&)> build;
  std::vector<std::string> subsets;
  std::string line;  // the report line of student 1 after the indent
};

TEST(Averages, WeightedAveragesOfStudentOne) {
  const std::string kName = name_text("SMITH");
  const std::vector<AverageCase> cases = {
      {"weights 1 and 3",
       [](ClassFixture& c) {
         // (80 * 1 + 90 * 3) / 4 = 87.50.
         c.column(1, 1, "9/12", "1", "QUIZ").grade(1, 1, 1, "80");
         c.column(1, 2, "9/13", "3", "TEST").grade(1, 2, 1, "90");
       },
       {},
       kName + "|| 87.50"},
      {"QUIZ matches QUIZ and not QUIZZ",
       [](ClassFixture& c) {
         // Only the 70 counts for the subset, while the total takes both columns: (70 + 100) / 2 =
         // 85.
         c.column(1, 1, "", "1", "QUIZ").grade(1, 1, 1, "70");
         c.column(1, 2, "", "1", "QUIZZ").grade(1, 2, 1, "100");
       },
       {"QUIZ"},
       kName + "| 70.0|| 85.00"},
      {"columns of weight 0, empty and zero characters add nothing",
       [](ClassFixture& c) {
         // The other three columns have a weight that reads as 0, which leaves 60 * 2 / 2 = 60.
         c.column(1, 1, "", "2", "").grade(1, 1, 1, "60");
         c.column(1, 2, "", "0", "").grade(1, 2, 1, "10");
         c.column(1, 3, "", "", "").grade(1, 3, 1, "20");
         c.column(1, 4, "", std::string(5, '\0'), "").grade(1, 4, 1, "30");
       },
       {},
       kName + "|| 60.00"},
      {"grades only in weight-0 columns give no average",
       [](ClassFixture& c) { c.column(1, 1, "", "0", "HW").grade(1, 1, 1, "90"); },
       {"HW"},
       kName + "|     ||      "},
      {"grades that are not numbers count with the number at their front",
       [](ClassFixture& c) {
         // The grades read as 9, 0, 0 and 15, and all four weights count: 24 / 4 = 6.
         c.column(1, 1, "", "1", "").grade(1, 1, 1, "9/10");
         c.column(1, 2, "", "1", "").grade(1, 2, 1, "-");
         c.column(1, 3, "", "1", "").grade(1, 3, 1, ".");
         c.column(1, 4, "", "1", "").grade(1, 4, 1, "15");
       },
       {},
       kName + "||  6.00"},
      {"columns on every page count, subsets too",
       [](ClassFixture& c) {
         // HW gives (50 + 100) / 2 = 75 across two pages, TEST gives 40, and the total is (50 +
         // 100 + 2 * 40) / 4 = 57.50. The subset columns follow the order of the names, not of the
         // pages.
         c.column(1, 1, "", "1", "HW").grade(1, 1, 1, "50");
         c.column(2, 10, "", "1", "HW").grade(2, 10, 1, "100");
         c.column(2, 3, "", "2", "TEST").grade(2, 3, 1, "40");
       },
       {"TEST", "HW"},
       kName + "| 40.0| 75.0|| 57.50"},
      {"an average of 1000 is written with a percent sign",
       [](ClassFixture& c) { c.column(1, 1, "", "1", "").grade(1, 1, 1, "1000"); },
       {},
       kName + "||%1000.00"},
      {"weights 1 and -1 sum to 0: no average",
       [](ClassFixture& c) {
         // The weighted sum is 50 - 70 = -20, but without a weight to divide by the field stays
         // blank.
         c.column(1, 1, "", "1", "").grade(1, 1, 1, "50");
         c.column(1, 2, "", "-1", "").grade(1, 2, 1, "70");
       },
       {},
       kName + "||      "},
  };
  for (const AverageCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClassFixture cls("ABC", 2);
    cls.name(1, "SMITH");
    c.build(cls);
    Calculation calc(cls, c.subsets);
    EXPECT_EQ(report_student_line(calc.g, 1), std::string(20, ' ') + c.line);
  }
}

// The progress on the screen: the "Calculating" line of the last subset on row 11 and one dot
// per grade column read by the total pass, from column 55 on.
TEST(Averages, ProgressLine) {
  ClassFixture cls("ABC", 2);
  cls.name(1, "SMITH");
  Calculation calc(cls, {"QUIZ", "HW"});
  // The text starts in column 27 and is 25 characters long, so three blanks lead up to column 55.
  // Two pages of ten columns give the 20 dots.
  EXPECT_EQ(testing::row_text(calc.h, 11), std::string(26, ' ') + "Calculating HW    average" +
                                               std::string(3, ' ') + std::string(20, '.'));
}

// The calculation without the screen: the same sums again (set, not added to), and nothing
// drawn, no bell.
TEST(Averages, SumMarksDrawsNothingAndSetsTheSums) {
  ClassFixture cls("ABC", 2);
  cls.name(1, "SMITH").name(2, "JONES");
  cls.column(1, 1, "", "2", "QUIZ").grade(1, 1, 1, "80").grade(1, 1, 2, "70");
  cls.column(2, 4, "", "1", "HW").grade(2, 4, 1, "95");
  Calculation calc(cls, {"HW", "QUIZ"});
  Gradebook& g = calc.g;
  // Copies, not references, since the second run writes to the same arrays.
  const auto subset_sums = g.subset_weighted_sum;
  const auto totals = g.total_weighted_sum;
  const auto weights = g.total_weight_sum;
  g.screen.clear();
  const con::Page blank = g.screen.page(0);
  // Counted after the first calculation, which has already rung the bell once itself.
  const long bells = g.screen.bell_count();
  sum_marks(g);
  EXPECT_EQ(g.subset_weighted_sum, subset_sums);
  EXPECT_EQ(g.total_weighted_sum, totals);
  EXPECT_EQ(g.total_weight_sum, weights);
  EXPECT_EQ(g.total_weighted_sum[1], 2 * 80 + 95);
  // Subset 2 is QUIZ, the second name given, and student 2 is JONES, whose 70 has weight 2.
  EXPECT_EQ(g.subset_weighted_sum[2][2], 2 * 70);
  EXPECT_TRUE(g.screen.page(0) == blank);
  EXPECT_EQ(g.screen.bell_count(), bells);
}

// A name of blanks is not valid, so row 3 stays out of the subset sums, but it is not empty either
// and therefore enters the totals.
TEST(Averages, BlankNamedRowsGetTotalSumsOnlyWithinTheSectionsLookedAt) {
  ClassFixture cls;
  cls.name(2, "JONES").name(3, "     ");  // row 3: a name typed and blanked
  cls.column(1, 1, "", "1", "QUIZ").grade(1, 1, 2, "80").grade(1, 1, 3, "60");
  cls.grade(1, 1, 21, "70");  // section 2 has no valid name: not looked at
  Calculation calc(cls, {"QUIZ"});
  const Gradebook& g = calc.g;
  EXPECT_EQ(g.last_section, 1);
  EXPECT_EQ(g.total_weight_sum[3], 1);
  EXPECT_EQ(g.total_weighted_sum[3], 60);
  EXPECT_EQ(g.subset_weight_sum[1][3], 0);
  EXPECT_EQ(g.total_weight_sum[21], 0);
  EXPECT_EQ(g.subset_weighted_sum[1][2], 80);
  EXPECT_EQ(g.total_weight_sum[1], 0);  // a name never written is nobody
}

// Students 1 to 20 are still visited when last_section is 0, so the 80 of row 1 counts and the 90
// of row 41 does not.
TEST(Averages, NoValidNameLooksAtSectionOneOnly) {
  ClassFixture cls;
  cls.column(1, 1, "", "1", "").grade(1, 1, 1, "80").grade(1, 1, 41, "90");
  cls.name(1, " ");
  Calculation calc(cls, {});
  EXPECT_EQ(calc.g.last_section, 0);
  EXPECT_EQ(calc.g.total_weighted_sum[1], 80);
  EXPECT_EQ(calc.g.total_weight_sum[41], 0);
}

TEST(Averages, EmptyMarksFileLeavesEverySumZero) {
  ClassFixture cls;
  cls.name(1, "SMITH");
  Calculation calc(cls, {"HW"}, 0);
  EXPECT_EQ(report_student_line(calc.g, 1),
            std::string(20, ' ') + name_text("SMITH") + "|     ||      ");
}

TEST(ReportLines, IndentAndHeaderLinesByTheNumberOfSubsetNames) {
  con::HeadlessConsole h;
  con::Files files;
  Gradebook g{h.console, files};
  // A line takes 20 characters for the name part, 6 per subset and 6 for the total. Up to five
  // subsets fit behind an indent of 20; from six on the indent shrinks to keep the line at 80, as
  // in 18 + 20 + 36 + 6.
  const int indents[] = {20, 20, 20, 20, 20, 20, 18, 12, 6, 0};
  for (int n = 0; n <= 9; ++n) EXPECT_EQ(report_indent(n), indents[n]) << n;

  EXPECT_EQ(report_header_line(g, 1), std::string(40, ' ') + " TOTAL");
  EXPECT_EQ(report_header_line(g, 2), std::string(40, ' ') + "  AVG ");
  EXPECT_EQ(report_header_line(g, 3), std::string(20, ' ') + std::string(26, '-'));

  g.subset_count = 9;
  for (int j = 1; j <= 9; ++j) g.subset_names[j] = "Q" + std::to_string(j) + "   ";
  // The zero character inside this name has to come out as a blank in the header, or the columns
  // would not line up.
  g.subset_names[2] = std::string("AB") + '\0' + "  ";
  std::string names, avgs;
  for (int j = 1; j <= 9; ++j) {
    names += (j == 2 ? std::string("AB   ") : g.subset_names[j]) + " ";
    avgs += " Avg  ";
  }
  EXPECT_EQ(report_header_line(g, 1), std::string(20, ' ') + names + " TOTAL");
  EXPECT_EQ(report_header_line(g, 2), std::string(20, ' ') + avgs + "  AVG ");
  EXPECT_EQ(report_header_line(g, 3), std::string(80, '-'));
  EXPECT_EQ(report_header_line(g, 1).size(), 80u);
}

}  // namespace
}  // namespace gb
