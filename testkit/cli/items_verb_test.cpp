#include "testkit/cli/items_verb.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "console/error_of_testing.h"
#include "testkit/itemanalysis/item_analysis.h"
#include "testkit/model/indices.h"
#include "testkit/shell/testing.h"

namespace kestro {
namespace {

ResponseSheet read(const std::string& bytes, SheetOptions options = {}) {
  std::istringstream in(bytes);
  return read_response_sheet(in, "s.csv", options);
}

std::string report(const std::string& bytes, int percentage = 27, bool csv = false,
                   SheetOptions options = {}) {
  const ResponseSheet sheet = read(bytes, options);
  const SheetAnalysis a =
      analyse_sheet(sheet, group_size_of(static_cast<int>(sheet.students), percentage));
  return items_report(sheet, a, percentage, csv);
}

// The message a refused sheet gets ("" when it is read).
std::string refusal(const std::string& bytes, SheetOptions options = {}) {
  return con::message_of<std::runtime_error>([&] { read(bytes, options); });
}

// Six students, four items of four choices; totals 3, 3, 3, 2, 1, 0.
const std::string kSheet =
    "Student,Q1,Q2,Q3,Q4\n"
    "KEY,A,B,C,D\n"
    "s1,A,B,C,A\n"
    "s2,A,B,A,D\n"
    "s3,A,B,C,B\n"
    "s4,A,C,A,D\n"
    "s5,B,A,A,D\n"
    "s6,,C,B,A\n";

TEST(ItemsVerb, AHandWorkedSheet) {
  // Right: item 1 s1-s4 (4), item 2 s1-s3 (3), item 3 s1 s3 (2), item 4 s2 s4 s5 (3).
  // Difficulty 4/6 = 66.7, wrong 33.3, corrected 66.67 - 33.33 / 3 = 55.6 -> 56; 3/6: 50 - 50/3
  // = 33.3 -> 33; 2/6: 33.33 - 66.67 / 3 = 11.1 -> 11.
  // Groups: 27 % of 6 = 1.62 -> 1. s1, s2 and s3 tie at 3: s1, first on the sheet, is the
  // upper group; s6 the lower. D = (U - L) / 1: 1, 1, 1 and (0 - 0) = 0, "Zero".
  // Point-biserial with y = total - item, from the integer sums (n = 6, T = 12, T2 = 32):
  //   item 1: R 4, S 11; cov 6*7 - 4*8 = 10, vx 6*4 - 16 = 8, vy 6*14 - 64 = 20,
  //           10 / sqrt(160) = 0.79
  //   item 2: R 3, S 9: cov 36 - 27 = 9, vx 9, vy 6*17 - 81 = 21: 9 / sqrt(189) = 0.65
  //   item 3: R 2, S 6: cov 24 - 20 = 4, vx 8, vy 6*22 - 100 = 32: 4 / 16 = 0.25
  //   item 4: R 3, S 6: cov 18 - 27 = -9, vx 9, vy 6*23 - 81 = 57: -9 / sqrt(513) = -0.40
  // Mean 12/6 = 2; population variance (6*32 - 144) / 36 = 48/36, SD 1.1547 -> 1.15.
  // KR-20: sum R(n - R) = 8 + 9 + 8 + 9 = 34; 4/3 x (1 - 34/48) = 0.3889 -> 0.39;
  // SEM 1.1547 x sqrt(1 - 0.3889) = 0.9027 -> 0.90.
  // Distractors (upper s1 / middle s2-s5 / lower s6): item 1 A 1/3/0, B 0/1/0, none 0/0/1 ...
  EXPECT_EQ(report(kSheet),
            "ITEM ANALYSIS\n"
            "Students            6\n"
            "Items               4\n"
            "Answer key          the KEY row on line 2\n"
            "Choices             4\n"
            "Group percentage    27\n"
            "Group size          1\n"
            "Mean                2.00\n"
            "Standard deviation  1.15\n"
            "KR-20               0.39\n"
            "SEM                 0.90\n"
            "\n"
            "Item  Key  Choices  Right  Difficulty  Wrong  Corrected  Range    Upper  Lower     D  "
            "Rating               Point-biserial\n"
            "   1  A          4      4        66.7   33.3         56  35 - 85      1      0  1.00  "
            "Excellent                      0.79\n"
            "   2  B          4      3        50.0   50.0         33  35 - 85      1      0  1.00  "
            "Excellent                      0.65\n"
            "   3  C          4      2        33.3   66.7         11  35 - 85      1      0  1.00  "
            "Excellent                      0.25\n"
            "   4  D          4      3        50.0   50.0         33  35 - 85      0      0  0.00  "
            "Zero -- Reject Item           -0.40\n"
            "\n"
            "DISTRACTORS (upper/middle/lower group; * the key)\n"
            "Item       A       B       C       D   None\n"
            "   1  *1/3/0   0/1/0   0/0/0   0/0/0  0/0/1\n"
            "   2   0/1/0  *1/2/0   0/1/1   0/0/0  0/0/0\n"
            "   3   0/3/0   0/0/1  *1/1/0   0/0/0  0/0/0\n"
            "   4   1/0/1   0/1/0   0/0/0  *0/3/0  0/0/0\n"
            "\n"
            "Notes:\n"
            "- students of equal total fall on both sides of the upper group's boundary: they are "
            "taken in the order of the sheet\n");
  // Blank lines before the first row are passed over, as blank lines anywhere are: the same
  // report, with the KEY row two lines further down.
  std::string shifted = report(kSheet);
  shifted.replace(shifted.find("the KEY row on line 2"), 21, "the KEY row on line 4");
  EXPECT_EQ(report("\n,,,,\r\n" + kSheet), shifted);
}

TEST(ItemsVerb, LargerGroupsAsCsv) {
  // 50 % of 6: upper s1 s2 s3, lower s4 s5 s6. Item 4: U 1 (s2), L 2 (s4, s5): D = -1/3.
  // Item 1: U 3, L 1 (s4): 2/3 = 0.67. The distractors of item 4: A s1 / s6, B s3, D s2 / s4 s5.
  const std::string csv = report(kSheet, 50, true);
  EXPECT_NE(csv.find("\r\nGroup size,3\r\n"), std::string::npos);
  EXPECT_NE(csv.find("\r\n1,A,4,4,66.7,33.3,56,35 - 85,3,1,0.67,Excellent,0.79\r\n"),
            std::string::npos);
  EXPECT_NE(
      csv.find("\r\n4,D,4,3,50.0,50.0,33,35 - 85,1,2,-0.33,Negative -- Reject Item,-0.40\r\n"),
      std::string::npos);
  EXPECT_NE(csv.find("\r\n\r\nItem,Option,Key,Upper,Middle,Lower\r\n1,A,yes,3,0,1\r\n"),
            std::string::npos);
  EXPECT_NE(csv.find("\r\n4,A,,1,0,1\r\n4,B,,1,0,0\r\n4,C,,0,0,0\r\n4,D,yes,1,0,2\r\n4,none,,0,0,0"
                     "\r\n\r\nNote\r\n"),
            std::string::npos);
}

// A sheet of n students whose item 1 has the three counts: right overall, in the upper group
// and in the lower group of size g. Fillers order the students: student s has 2 (n - 1 - s)
// of its 2 (n - 1) filler items right, so item 1 cannot reorder them, and the upper group is
// the first g rows, the lower the last g.
std::string one_item_sheet(int n, int g, int right, int upper, int lower) {
  const int fillers = 2 * (n - 1);
  std::string sheet = "KEY";
  for (int i = 0; i <= fillers; ++i) sheet += ",A";
  sheet += "\n";
  const int middle = right - upper - lower;
  for (int s = 0; s < n; ++s) {
    bool item_right = s - g < middle;
    if (s < g) item_right = s < upper;
    if (s >= n - g) item_right = s - (n - g) < lower;
    sheet += "s" + std::to_string(s) + (item_right ? ",A" : ",B");
    for (int f = 0; f < fillers; ++f) sheet += f < 2 * (n - 1 - s) ? ",A" : ",B";
    sheet += "\n";
  }
  return sheet;
}

class ItemsAgainstTheScreen : public testing::KestroTest {};

TEST_F(ItemsAgainstTheScreen, OneItemsCountsGiveTheScreensIndices) {
  struct Case {
    int tests;
    std::string group_keys;  // at the group-size menu
    int percentage, choices, right, upper, lower;
  };
  const Case cases[] = {
      {30, "2", 27, 4, 18, 7, 2},       // the worked example: 47, 0.63, Excellent
      {10, "4", 50, 2, 2, 2, 0},        // D = 2/5, on the 0.40 boundary
      {80, "3", 25, 7, 20, 3, 0},       // D = 3/20, on the 0.15 boundary
      {20, "1", 33, 3, 8, 1, 3},        // groups of 6: D = -2/6
      {12, "513\rY", 13, 5, 12, 1, 1},  // everybody right: groups of 1, D 0
  };
  for (const Case& c : cases) {
    const int g = group_size_of(c.tests, c.percentage);
    SheetOptions options;
    options.choices = c.choices;
    const std::string csv =
        report(one_item_sheet(c.tests, g, c.right, c.upper, c.lower), c.percentage, true, options);
    const size_t at = csv.find("\r\n1,A,");
    ASSERT_NE(at, std::string::npos) << csv;
    std::vector<std::string> cells;
    std::istringstream fields(csv.substr(at + 2, csv.find("\r\n", at + 2) - at - 2) + ",");
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 13u);
    EXPECT_EQ(cells[3], std::to_string(c.right));
    EXPECT_EQ(cells[8], std::to_string(c.upper));
    EXPECT_EQ(cells[9], std::to_string(c.lower));

    h.keys.type(std::to_string(c.tests) + "\r").type(c.group_keys).type(" Y");
    h.keys.type(std::to_string(c.choices) + "\r");
    h.keys.type(std::to_string(c.right) + "\r" + std::to_string(c.upper) + "\r" +
                std::to_string(c.lower) + "\r");
    h.keys.then([&] {
      EXPECT_EQ(row(4),
                "Corrected Difficulty Index:" + std::string(4 - cells[6].size(), ' ') + cells[6]);
      EXPECT_EQ(row(6),
                "Suggested Satisfactory Range for Item of " + cells[2] + " Choices:  " + cells[7]);
      EXPECT_EQ(row(10),
                "Discriminability Index:" + std::string(6 - cells[10].size(), ' ') + cells[10]);
      const size_t reject = cells[11].find(" -- Reject Item");
      EXPECT_EQ(row(12), "Suggested Evaluation:  " + cells[11].substr(0, reject) +
                             " Discriminating Power" +
                             (reject == std::string::npos ? "" : " -- Reject Item"));
    });
    h.keys.press(con::kKeyEsc);
    EXPECT_EQ(testing::run_function(run_item_analysis, k), testing::Ended::kToMainMenu) << c.tests;
  }
}

TEST(ItemsVerb, ValuesWithoutMeaningAreDashesWithANote) {
  // Three students at 27 %: groups of 0. Item 1 everybody right, item 2 nobody.
  const std::string small = report("KEY,A,B\na,A,A\nb,A,A\nc,A,\n");
  EXPECT_NE(small.find("Group size          0\n"), std::string::npos);
  EXPECT_NE(small.find("KR-20               -\nSEM                 -\n"), std::string::npos);
  EXPECT_NE(small.find("   1  A          2      3       100.0    0.0        100  60 - 95      -  "
                       "    -  -  -                    -\n"),
            std::string::npos)
      << small;
  EXPECT_NE(small.find("   2  B          2      0         0.0  100.0       -100  60 - 95"),
            std::string::npos);
  for (const char* note :
       {"- 27 % of 3 students is less than one: the groups are empty and D has no value (4 "
        "students are needed, or a larger --group)\n",
        "- no point-biserial where everybody or nobody was right: items 1, 2\n",
        "- every student has the same total: no KR-20 or SEM\n"}) {
    EXPECT_NE(small.find(note), std::string::npos) << note;
  }
  EXPECT_NE(report("KEY,A\na,A\n").find("- 27 % of 1 student is less than one: "),
            std::string::npos);
  // One item: the rest of the test is nothing, and KR-20 needs two items.
  const std::string one = report("KEY,A\na,A\nb,B\nc,A\nd,C\n", 50);
  EXPECT_NE(one.find("- no point-biserial where the other items give every student the same "
                     "total: item 1\n"),
            std::string::npos)
      << one;
  EXPECT_NE(one.find("- KR-20 and SEM need two items or more\n"), std::string::npos);
  for (const std::string& text : {small, one}) {
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
  }
}

TEST(ItemsVerb, AScoredSheetGivesTheSameIndicesAsItsKey) {
  // kSheet marked: 1 where the answer is the key's.
  const std::string scored =
      "id,1,2,3,4\ns1,1,1,1,0\ns2,1,1,0,1\ns3,1,1,1,0\ns4,1,0,0,1\ns5,0,0,0,1\ns6,,0,0,0\n";
  const std::string text = report(scored);
  EXPECT_NE(text.find("Answer key          a scored sheet (1 right, 0 wrong)\n"),
            std::string::npos);
  EXPECT_NE(text.find("   1  -          -      4        66.7   33.3          -  -          1  "
                      "    0  1.00  Excellent                      0.79\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("KR-20               0.39\n"), std::string::npos);
  EXPECT_EQ(text.find("DISTRACTORS"), std::string::npos);
  EXPECT_NE(text.find("- a scored sheet has no options: no distractor table\n"), std::string::npos);
  SheetOptions four;
  four.choices = 4;
  EXPECT_NE(report(scored, 27, false, four).find("        66.7   33.3         56  35 - 85"),
            std::string::npos);
}

// A spreadsheet's sheet with empty columns after the items: the same sheet as without them.
TEST(ItemsVerb, EmptyColumnsWithoutAHeadingAreNoItems) {
  std::string padded;
  for (size_t at = 0, end; at < kSheet.size(); at = end + 1) {
    end = kSheet.find('\n', at);
    padded += kSheet.substr(at, end - at) + ",,\r\n";
  }
  EXPECT_EQ(report(padded), report(kSheet));
  SheetOptions key;
  key.key = "ABCD";
  EXPECT_EQ(read(padded, key).items, 4);
}

TEST(ItemsVerb, KeyFromTheCommandLine) {
  SheetOptions key;
  key.key = "abcd";  // either case
  const ResponseSheet sheet = read("s1,1,2,3,1\nKEY,D,D,D,D\ns2,1,2,3,4\n", key);
  EXPECT_EQ(sheet.key, (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(sheet.key_source, "--key (the KEY row on line 2 passed over)");
  EXPECT_EQ(sheet.students, 2);
  EXPECT_EQ(sheet.answers, (std::vector<uint8_t>{1, 2, 3, 1, 1, 2, 3, 4}));  // digits are options
}

// An input that never ends: the key, then students, rows of 100 answers for ever.
class EndlessSheet : public std::streambuf {
 protected:
  int_type underflow() override {
    row_ = rows_++ == 0 ? "KEY" : "s";
    for (int i = 0; i < 100; ++i) row_ += ",A";
    row_ += "\n";
    setg(row_.data(), row_.data(), row_.data() + row_.size());
    return traits_type::to_int_type(row_[0]);
  }

 private:
  std::string row_;
  long rows_ = 0;
};

TEST(ItemsVerb, BadSheetsAreRefusedWithTheirLines) {
  struct Case {
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"id,Q1,Q2\nKEY,A,B\ns1,A,H\ns2,AB,0\n",
       "s.csv:3:6: 'H' is not an answer (A to G or 1 to 7, blank for none)\n"
       "s.csv:4:4: 'AB' is not an answer (A to G or 1 to 7, blank for none)\n"
       "s.csv:4:7: '0' is not an answer (A to G or 1 to 7, blank for none)"},
      // A message stays one line and sends nothing to the terminal.
      {"KEY,A,B\ns1,\"\x1B[2J\",B\ns2,\"A\r\nB\",B\n",
       "s.csv:2:4: '\\x1B[2J' is not an answer (A to G or 1 to 7, blank for none)\n"
       "s.csv:3:4: 'A\\r\\nB' is not an answer (A to G or 1 to 7, blank for none)"},
      {"KEY,A,B\ns1,A,B,C\ns2,A\n",
       "s.csv:2:1: 3 answers, but the sheet has 2 items\ns.csv:3:1: 1 answer, but the sheet has 2 "
       "items"},
      {"s1,A,B\ns2,B,A\n",
       "s.csv: no answer key: add a row with the id KEY, or give --key (a sheet without a key "
       "holds "
       "1 for right and 0 for wrong)"},
      {"KEY,A,\ns1,A,B\nkey,B,B\n",
       "s.csv:1:7: the key has no answer for item 2\ns.csv:3:1: a second answer key (the first is "
       "on line 1)"},
      // Columns without a heading after the items are passed over only while they hold nothing.
      {"id,Q1,Q2,,\nKEY,A,B,,\ns1,A,B,, \ns2,B,A,x,\n",
       "s.csv:4:8: 'x' is in a column without a heading"},
      // A row of totals under letter answers: counts of 7 or less would pass for digit answers.
      {"id,Q1,Q2,Q3\nKEY,A,B,C\ns1,A,b,\ns2,,B,C\nTotal,1,2,1\ns3,A,3,c\n",
       "s.csv:5:7: '1' is a digit, but the answers on line 3 are letters: a row of totals is no "
       "student's\n"
       "s.csv:6:6: '3' is a digit, but the answers on line 3 are letters: a row of totals is no "
       "student's"},
      {"", "s.csv: no students"},
      {"Student,Q1\nKEY,A\n\n", "s.csv: no students"},
      {"justone\n", "s.csv:1:1: a row of the sheet is an id and then one answer per item"},
      {"Student;Q1;Q2\r\nKEY;A;B\r\n",
       "s.csv:1:1: the fields are parted by semicolons: save the file as CSV with commas"},
      {"\n\njustone\n", "s.csv:3:1: a row of the sheet is an id and then one answer per item"},
      {"KEY,A\n\"s1,A\n", "s.csv:2:1: a quoted field is not closed"},
      {std::string("\x7F"
                   "ELF\x02\x01\x01\0\0",
                   9),
       "s.csv:1:8: a NUL byte: this is not a text file"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.bytes), c.message) << c.bytes;
  SheetOptions three;
  three.choices = 3;
  EXPECT_EQ(refusal("KEY,A,B\ns1,D,B\n", three), "s.csv:2:4: answer D is beyond the 3 choices");
  SheetOptions key;
  key.key = "ABC";
  EXPECT_EQ(refusal("s1,A,B\n", key), "--key has 3 answers, but s.csv has 2 items");
  key.key = "AX";
  EXPECT_THROW(read("s1,A,B\n", key), con::UsageError);

  // Far more rows than the limit allows: refused at the limit, without reading on.
  EndlessSheet endless;
  std::istream in(&endless);
  SheetOptions limited;
  limited.max_answers = 10000;
  EXPECT_EQ(con::message_of([&] { read_response_sheet(in, "s.csv", limited); }),
            "s.csv: more than 10000 answers (students x items)");
}

TEST(ItemsVerb, OneHundredThousandRows) {
  std::string bytes = "KEY,A,B,C,D,E\n";
  for (int s = 0; s < 100000; ++s) bytes += s % 3 == 0 ? "x,A,B,C,D,E\n" : "y,B,B,A,D,\n";
  const std::string text = report(bytes);
  EXPECT_NE(text.find("Students            100000\n"), std::string::npos);
  EXPECT_NE(text.find("Group size          27000\n"), std::string::npos);
}

}  // namespace
}  // namespace kestro
