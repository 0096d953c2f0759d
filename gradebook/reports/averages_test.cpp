/*
 * Checks the averages through the text a user would read as well as against the model's own
 * result. Most tests describe a class with ClassFixture, have Calculation write, load and
 * calculate it, and then compare a report line, the progress row or g.averages. The last test
 * needs no calculation: it fills in the subset names itself and checks only the layout of the
 * header lines.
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

// Pads to the 18 characters a name takes in a report line.
std::string name_text(const std::string& name) {
  std::string text = name;
  text.resize(18, ' ');
  return text;
}

// The calculation on a class written to a fresh folder, as the Calculate command runs it
// after SCREEN #5: the page loaded, the class as saved read.
struct Calculation {
  // marks_pages is handed to the fixture's write; 0 leaves the marks file without records, so that
  // only the names are there to load.
  Calculation(const ClassFixture& cls, const std::vector<std::string>& subsets,
              int marks_pages = -1) {
    cls.write(marks_pages);
    g.class_name = "ABC     ";
    load_class_page(g);
    std::vector<std::string> names = subsets;
    // calculate_averages expects names of five characters, as the boxes of SCREEN #4 deliver them;
    // the tests may pass shorter ones.
    for (std::string& name : names) name.resize(5, ' ');
    calculate_averages(g, names);
  }
  // The order of these members matters: the folder exists before anything else is made and
  // outlives it, and g is built from h and files, which must come before it.
  con::TempDir dir;
  con::HeadlessConsole h{con::system_file_system()};
  con::Files files{con::system_file_system()};
  Gradebook g{h.console, files, testing::no_errors_expected()};
};

struct AverageCase {
  const char* what;
  std::function<void(ClassFixture&)> build;
  std::vector<std::string> subsets;
  // Without the indent, because that depends on the number of subsets and is added in the
  // comparison.
  std::string line;  // the report line of student 1 after the indent
};

TEST(Averages, WeightedAveragesOfStudentOne) {
  const std::string kName = name_text("SMITH");
  const std::vector<AverageCase> cases = {
      {"weights 1 and 3",
       [](ClassFixture& c) {
         // (1 * 80 + 3 * 90) / 4 = 87.50.
         c.column(1, 1, "9/12", "1", "QUIZ").grade(1, 1, 1, "80");
         c.column(1, 2, "9/13", "3", "TEST").grade(1, 2, 1, "90");
       },
       {},
       kName + "|| 87.50"},
      {"QUIZ matches QUIZ and not QUIZZ",
       [](ClassFixture& c) {
         // The match is on the whole five-character name, "QUIZ " against "QUIZZ", so the subset
         // holds 70 alone while the total is (70 + 100) / 2 = 85.
         c.column(1, 1, "", "1", "QUIZ").grade(1, 1, 1, "70");
         c.column(1, 2, "", "1", "QUIZZ").grade(1, 2, 1, "100");
       },
       {"QUIZ"},
       kName + "| 70.0|| 85.00"},
      {"columns of weight 0, empty and zero characters add nothing",
       [](ClassFixture& c) {
         // Only the first column has a weight, so the total is 2 * 60 / 2 = 60; the 10, 20 and 30
         // change neither the sum nor the divisor.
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
         // "9/10" counts as 9, "-" and "." count as 0 and still add their weight: (9 + 0 + 0 + 15)
         // / 4 = 6.00.
         c.column(1, 1, "", "1", "").grade(1, 1, 1, "9/10");
         c.column(1, 2, "", "1", "").grade(1, 2, 1, "-");
         c.column(1, 3, "", "1", "").grade(1, 3, 1, ".");
         c.column(1, 4, "", "1", "").grade(1, 4, 1, "15");
       },
       {},
       kName + "||  6.00"},
      {"columns on every page count, subsets too",
       [](ClassFixture& c) {
         // HW is (50 + 100) / 2 = 75 over both pages, TEST is 40 and the total (50 + 100 + 2 * 40)
         // / 4 = 57.50. The subsets appear in the order asked for, not in column order.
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
         // The weighted sum is 50 - 70 = -20, but the weights sum to 0, so there is nothing to
         // divide by and the total stays blank.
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
    // The fixed 20 holds as long as no case asks for more than five subsets; six would shrink the
    // indent to 18.
    EXPECT_EQ(report_student_line(calc.g, 1), std::string(20, ' ') + c.line);
  }
}

// The progress on the screen: the "Calculating" line of the last subset on row 11 and one dot
// per grade column read by the total pass, from column 55 on.
TEST(Averages, ProgressLine) {
  ClassFixture cls("ABC", 2);
  cls.name(1, "SMITH");
  Calculation calc(cls, {"QUIZ", "HW"});
  // 26 blanks, 25 characters of text and 3 blanks bring the dots to column 55. HW has replaced
  // QUIZ on the row.
  EXPECT_EQ(testing::row_text(calc.h, 11), std::string(26, ' ') + "Calculating HW    average" +
                                               std::string(3, ' ') + std::string(20, '.'));
}

// The screen calculates over the class as saved: the names the sheet holds and every whole
// record of the marks file, a record cut short at its end left out; the averages are the
// model's over the same class.
TEST(Averages, TheScreensAveragesAreTheModelsOverTheSavedClass) {
  ClassFixture cls("ABC", 2);
  cls.name(1, "SMITH").name(2, "JONES").name(45, "LEE");
  cls.column(1, 1, "", "2", "QUIZ").grade(1, 1, 1, "80").grade(1, 1, 2, "70").grade(1, 1, 45, "9");
  cls.column(2, 4, "", "1", "HW").grade(2, 4, 1, "95").grade(2, 4, 45, "60");
  // JONES has his only HW grade in the last column of the last page, the record that is cut short
  // further down.
  cls.column(2, 10, "", "1", "HW").grade(2, 10, 2, "50");
  const std::vector<std::string> subsets = {"HW   ", "QUIZ "};
  {
    // The inner block ends this calculation, its folder included, before the second folder is
    // made.
    Calculation calc(cls, {"HW", "QUIZ"});
    // The expected side comes from the fixture's own image, so a mistake in saving or loading
    // would show as a difference.
    EXPECT_EQ(calc.g.averages, class_averages(cls.image(), subsets));
    EXPECT_EQ(calc.g.averages.students[2].subsets[0], 50.0);
  }
  // The last record cut short: the screen leaves it out, as it always has.
  con::TempDir dir;
  cls.write();
  std::string marks = con::file_bytes("ABC.mrk");
  // One missing byte is enough to make the last record incomplete.
  marks.resize(marks.size() - 1);
  con::put_file("ABC.mrk", marks);
  con::HeadlessConsole h{con::system_file_system()};
  con::Files files{con::system_file_system()};
  Gradebook g{h.console, files, testing::no_errors_expected()};
  // The steps of Calculation are repeated by hand, since the file has to be cut between the write
  // and the load.
  g.class_name = "ABC     ";
  load_class_page(g);
  calculate_averages(g, subsets);
  ClassImage whole = cls.image();
  // The expected class lacks the entire last record, so a partly read one would not compare equal.
  whole.marks.resize(whole.marks.size() - kMarksRecordLength);
  EXPECT_EQ(g.averages, class_averages(whole, subsets));
  // The same average was 50 before the cut.
  EXPECT_FALSE(g.averages.students[2].subsets[0]);
}

TEST(Averages, EmptyMarksFileLeavesEverySumZero) {
  ClassFixture cls;
  cls.name(1, "SMITH");
  // The subset and the total both stay blank, while the name still appears.
  Calculation calc(cls, {"HW"}, 0);
  EXPECT_EQ(report_student_line(calc.g, 1),
            std::string(20, ' ') + name_text("SMITH") + "|     ||      ");
}

TEST(ReportLines, IndentAndHeaderLinesByTheNumberOfSubsetNames) {
  con::HeadlessConsole h{con::system_file_system()};
  con::Files files{con::system_file_system()};
  Gradebook g{h.console, files, testing::no_errors_expected()};
  const int indents[] = {20, 20, 20, 20, 20, 20, 18, 12, 6, 0};
  for (int n = 0; n <= 9; ++n) EXPECT_EQ(report_indent(n), indents[n]) << n;

  EXPECT_EQ(report_header_line(g, 1), std::string(40, ' ') + " TOTAL");
  EXPECT_EQ(report_header_line(g, 2), std::string(40, ' ') + "  AVG ");
  EXPECT_EQ(report_header_line(g, 3), std::string(20, ' ') + std::string(26, '-'));

  // A reference into g, so names added here reach report_header_line directly.
  std::vector<std::string>& subsets = g.averages.subset_names;
  for (int j = 1; j <= 9; ++j) subsets.push_back("Q" + std::to_string(j) + "   ");
  // A zero character inside a name has to come out as a blank, with the width unchanged.
  subsets[1] = std::string("AB") + '\0' + "  ";
  std::string names, avgs;
  for (int j = 1; j <= 9; ++j) {
    names += (j == 2 ? std::string("AB   ") : subsets[j - 1]) + " ";
    avgs += " Avg  ";
  }
  EXPECT_EQ(report_header_line(g, 1), std::string(20, ' ') + names + " TOTAL");
  EXPECT_EQ(report_header_line(g, 2), std::string(20, ' ') + avgs + "  AVG ");
  EXPECT_EQ(report_header_line(g, 3), std::string(80, '-'));
  // No indent, 20 blanks, nine names of 6 and a total of 6 fill the 80 columns exactly.
  EXPECT_EQ(report_header_line(g, 1).size(), 80u);
}

}  // namespace
}  // namespace gb
