/*
 * Checks on small fixture classes which names and grades the averages count, how far the sections
 * reach, in what order the sums run, and how the class mean and the texts come out. Each case of
 * the table starts from a class with SMITH in slot 1, lets its build function add to it, and
 * compares one student's texts, the subsets' first and the total last.
 */
#include "gradebook/model/averages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gradebook/class_fixture_testing.h"

namespace gb {
namespace {

using testing::ClassFixture;

// The averages of student `k` as the report writes them: each subset's, then the total.
std::vector<std::string> texts(const ClassAverages& averages, int k) {
  std::vector<std::string> out;
  for (const auto& average : averages.students[k].subsets) {
    out.push_back(average_text(average, kSubsetAverageFormat));
  }
  out.push_back(average_text(averages.students[k].total, kTotalAverageFormat));
  return out;
}

struct Case {
  const char* what;
  std::function<void(ClassFixture&)> build;
  std::vector<std::string> subsets;  // five characters each
  int student;
  std::vector<std::string> averages;  // texts(): the subsets', then the total
};

TEST(ClassAverages, WhichGradesCount) {
  const std::vector<Case> cases = {
      {"a Mark Based on of zero characters matches a blank-padded name",
       [](ClassFixture& c) {
         // The zero characters are appended one at a time because a string made from the literal
         // "HW\0\0\0" would end at the first of them.
         c.column(1, 1, "", "1", std::string("HW") + '\0' + '\0' + '\0').grade(1, 1, 1, "70");
       },
       {"HW   "},
       1,
       {"70.0", "70.00"}},
      {"ten subset names, more than a subset box takes, each its own",
       [](ClassFixture& c) {
         for (int i = 1; i <= 10; ++i) {
           // Each subset gets one grade, 10 to 100, and every weight is 1, so the total is 550 /
           // 10 = 55.00.
           c.column(1, i, "", "1", "S" + std::to_string(i)).grade(1, i, 1, std::to_string(i * 10));
         }
       },
       {"S1   ", "S2   ", "S3   ", "S4   ", "S5   ", "S6   ", "S7   ", "S8   ", "S9   ", "S10  "},
       1,
       {"10.0", "20.0", "30.0", "40.0", "50.0", "60.0", "70.0", "80.0", "90.0", "100.0", "55.00"}},
      {"a name given twice has the same average twice",
       [](ClassFixture& c) { c.column(1, 1, "", "3", "QUIZ").grade(1, 1, 1, "90"); },
       {"QUIZ ", "QUIZ "},
       1,
       {"90.0", "90.0", "90.00"}},
      {"a subset grade beginning with a blank counts in the total only",
       [](ClassFixture& c) { c.column(1, 1, "", "1", "HW").grade(1, 1, 1, " 80"); },
       {"HW   "},
       1,
       {"", "80.00"}},
      {"a name of blanks counts in the total but in no subset",
       [](ClassFixture& c) {
         c.name(3, "     ");
         c.column(1, 1, "", "1", "QUIZ").grade(1, 1, 3, "60");
       },
       {"QUIZ "},
       3,
       {"", "60.00"}},
      {"a name never written (zero characters) counts nowhere",
       [](ClassFixture& c) {
         c.name(4, std::string(kNameWidth, '\0'));
         c.column(1, 1, "", "1", "QUIZ").grade(1, 1, 4, "60");
       },
       {"QUIZ "},
       4,
       {"", ""}},
      {"a section after the last one with a valid name is not looked at",
       [](ClassFixture& c) {
         // Slot 21 is the first of section 2. SMITH makes section 1 the last with a valid name, so
         // only slots 1 to 20 are looked at; the blanks here do not extend that.
         c.name(21, "     ");
         c.column(1, 1, "", "1", "").grade(1, 1, 21, "70");
       },
       {},
       21,
       {""}},
      {"a section up to the last one with a valid name is",
       [](ClassFixture& c) {
         // LEE in slot 45 makes section 3 the last, so slots 1 to 60 are looked at and slot 21
         // gets a total despite its name of blanks.
         c.name(21, "     ").name(45, "LEE");
         c.column(1, 1, "", "1", "").grade(1, 1, 21, "70");
       },
       {},
       21,
       {"70.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClassFixture cls("ABC", 2);
    cls.name(1, "SMITH");
    c.build(cls);
    EXPECT_EQ(texts(class_averages(cls.image(), c.subsets), c.student), c.averages);
  }
}

TEST(ClassAverages, NoValidNameLooksAtSectionOneOnly) {
  ClassFixture cls;
  // Neither name is valid, so the last section is 0, which students_considered raises to 1. Slot
  // 41's blanks would do for a total; its section alone keeps it out.
  cls.name(1, " ").name(41, " ");
  cls.column(1, 1, "", "1", "").grade(1, 1, 1, "80").grade(1, 1, 41, "90");
  const ClassAverages averages = class_averages(cls.image(), {});
  EXPECT_EQ(averages.last_section, 0);
  EXPECT_EQ(averages.students[1].total, 80.0);
  EXPECT_FALSE(averages.students[41].total);
}

// Each sum takes its grades in the order of the records, in double: 0.1 + 0.2 + 0.3 is not
// 0.3 + 0.2 + 0.1 in the last bit, and the average keeps the first.
TEST(ClassAverages, SumsInRecordOrder) {
  ClassFixture cls("ABC", 1);
  cls.name(1, "SMITH");
  const char* grades[] = {".1", ".2", ".3"};
  for (int c = 1; c <= 3; ++c) cls.column(1, c, "", "1", "Q").grade(1, c, 1, grades[c - 1]);
  const ClassAverages averages = class_averages(cls.image(), {"Q    "});
  // Exact equality is meant: weights of 1 leave the grades unchanged, and the expected sum adds
  // them in the same order before dividing by 3.
  EXPECT_EQ(*averages.students[1].total, (0.1 + 0.2 + 0.3) / 3);
  EXPECT_EQ(*averages.students[1].subsets[0], (0.1 + 0.2 + 0.3) / 3);
  EXPECT_NE((0.1 + 0.2 + 0.3) / 3, (0.3 + 0.2 + 0.1) / 3);
}

TEST(ClassAverages, ClassAverageIsTheMeanOfEveryTotal) {
  ClassFixture cls;
  cls.name(1, "SMITH").name(2, "     ").name(3, "JONES");
  // The empty grade leaves JONES without a total, so the mean is (90 + 60) / 2 = 75 and not 150 /
  // 3 = 50.
  cls.column(1, 1, "", "1", "").grade(1, 1, 1, "90").grade(1, 1, 2, "60").grade(1, 1, 3, "");
  const ClassAverages averages = class_averages(cls.image(), {});
  EXPECT_EQ(class_average(averages), 75.0) << "the blank-named row's total counts too";
  EXPECT_FALSE(class_average(class_averages(ClassFixture().image(), {})));
}

TEST(ClassAverages, AverageText) {
  EXPECT_EQ(average_text(87.5, kTotalAverageFormat), "87.50");
  EXPECT_EQ(average_text(87.26, kSubsetAverageFormat), "87.3");
  // Four digits overflow the three places before the point; average_text drops the "%" that marks
  // this and keeps the whole number.
  EXPECT_EQ(average_text(1000, kTotalAverageFormat), "1000.00");
  EXPECT_EQ(average_text(std::nullopt, kTotalAverageFormat), "");
}

}  // namespace
}  // namespace gb
