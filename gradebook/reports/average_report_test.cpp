// The Calculate command as the user meets it: SCREEN #4 and #5, the report on the screen and
// on the printer (PRINTER.TXT compared byte for byte), the printing prompts and the printer
// that is not ready.
#include "gradebook/reports/average_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "console/file_system_testing.h"
#include "gradebook/class_fixture_testing.h"
#include "gradebook/gradebook_testing.h"
#include "gradebook/program_testing.h"
#include "gradebook/reports/paper_testing.h"

namespace gb {
namespace {

using con::file_bytes;
using con::kKeyDown;
using con::kKeyEnter;
using con::kKeyEsc;
using con::kKeyF2;
using testing::ClassFixture;
using testing::padded;
using testing::Paper;
using testing::row_span;
using testing::row_text;

const std::string kHeading = std::string(36, ' ') + "ABC     ";

// A report line: the indent, the name in 18 characters and the rest.
std::string line_of(int indent, const std::string& name, const std::string& rest) {
  return std::string(indent, ' ') + padded(name, 18) + rest;
}

std::string class_average(const std::string& value) {
  return std::string(40, ' ') + "TOTAL CLASS AVERAGE " + value;
}

std::string student(int k) {
  return "S" + std::string(k < 10 ? "00" : k < 100 ? "0" : "") + std::to_string(k);
}

// Students `first` to `last` named S001, S002, ... with grade 80 in a weight-1 column QUIZ.
void add_students(ClassFixture& cls, int first, int last) {
  cls.column(1, 1, "9/12", "1", "QUIZ");
  for (int k = first; k <= last; ++k) cls.name(k, student(k)).grade(1, 1, k, "80");
}

// The report page of students `first` to `last` without subset names, each with 80 as the
// average; `average` adds the class average line.
std::vector<std::string> report_page(int first, int last, bool average) {
  std::vector<std::string> rows = {std::string(40, ' ') + " TOTAL", std::string(40, ' ') + "  AVG ",
                                   std::string(20, ' ') + std::string(26, '-')};
  for (int k = first; k <= last; ++k) rows.push_back(line_of(20, student(k), "|| 80.00"));
  if (average) rows.push_back(class_average(" 80.00"));
  return rows;
}

void expect_sheet(const con::HeadlessConsole& h, int page, int section) {
  EXPECT_EQ(row_span(h, 25, 1, 10),
            "Page " + std::to_string(page) + " - " + std::to_string(section));
  EXPECT_EQ(row_span(h, 1, 1, 18), "ABC         Date >");
}

// From this point of the script on, Esc comes once, as the first character of row 2 of the
// printout is sent. The rows of a dump reach the paper together, so the characters are
// counted from the first, the first key check after the sheet top (10 lines) is on paper.
void esc_in_second_row(con::HeadlessConsole& h) {
  h.keys.then([&h] {
    h.keys.on_poll = [&h, checks = 0]() mutable {
      if (checks == 0 && Paper{h.printer_text()}.lines() != 10) return;
      if (++checks == con::kCols + 1) h.keys.type_ahead(kKeyEsc);
    };
  });
}

const char* const kPrinterNotReady = "╔═══ PRINTER IS NOT READY ═══╗";  // row 10, columns 26-55
const char* const kScreen6 = "═ SCREEN #6 ═";                           // row 8, columns 35-47

struct ReportTest : ::testing::Test {
  con::TempDir dir;
  con::FaultFileSystem fs;  // the printer fails on its writes when told to
  con::HeadlessConsole h{fs};
  ClassFixture cls{"ABC", 2};

  // Opens the class and presses F2; the subset names, then the box left blank unless nine
  // were typed.
  void calculate(const std::vector<std::string>& subsets) {
    cls.write();
    testing::open_class_keys(h.keys, "abc");
    h.keys.press(kKeyF2);
    for (const std::string& name : subsets) h.keys.type(name).press(kKeyEnter);
    if (subsets.size() < 9) h.keys.press(kKeyEnter);
  }
  // ... to the printer, "Print Continuously  " or "Pause Between Pages ".
  void to_printer(bool pause = false) {
    h.keys.press(kKeyDown).press(kKeyEnter);
    if (pause) h.keys.press(kKeyDown);
    h.keys.press(kKeyEnter);
  }
  void expect_sheet(int page, int section) { gb::expect_sheet(h, page, section); }
  std::string printed() const { return file_bytes("PRINTER.TXT"); }
};

TEST_F(ReportTest, SubsetBoxesAppearOneAtATime) {
  cls.write();
  testing::open_class_keys(h.keys, "abc");
  h.keys.press(kKeyF2).then([&] {
    EXPECT_EQ(row_text(h, 1), std::string(34, ' ') + "SCREEN #4");
    EXPECT_EQ(row_text(h, 3), std::string(32, ' ') + "Calculate Menu");
    EXPECT_EQ(row_text(h, 5),
              "If you desire to see only Total Cumulative Averages then leave the boxes");
    EXPECT_EQ(row_text(h, 6), "    below blank.");
    EXPECT_EQ(row_text(h, 7),
              "To see subset averages with the Total Cumulative Average place subset names");
    EXPECT_EQ(row_text(h, 8),
              "    'Mark based on' names in the boxes below.  Nine subset names is the max.");
    EXPECT_EQ(row_text(h, 10), std::string(36, ' ') + "Mark Based on");
    EXPECT_EQ(row_text(h, 11), std::string(35, ' ') + " 1  │     │");
    EXPECT_EQ(row_text(h, 12), "");
    EXPECT_EQ(h.screen.cursor().row, 11);
    EXPECT_EQ(h.screen.cursor().col, 41);
  });
  h.keys.type("quiz").press(kKeyEnter).then([&] {
    EXPECT_EQ(row_text(h, 11), std::string(35, ' ') + " 1  │QUIZ │");
    EXPECT_EQ(row_text(h, 12), std::string(35, ' ') + " 2  │     │");
  });
  // Esc in box 3: back to the sheet, nothing saved.
  h.keys.type("hw").press(kKeyEnter).type("t").press(kKeyEsc).then([&] {
    expect_sheet(1, 1);
    EXPECT_EQ(file_bytes("ABC.grd"), "2,1\r\n");
    EXPECT_EQ(file_bytes("ABC.mrk").size(), 20u * 525);
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
}

TEST_F(ReportTest, NineNamesEndTheEntryAndAbortSavesNothing) {
  cls.write(1);  // page 2 never saved: saving would add its records
  testing::open_class_keys(h.keys, "abc");
  h.keys.press(kKeyF2);
  for (int i = 1; i <= 9; ++i) h.keys.type("q" + std::to_string(i)).press(kKeyEnter);
  h.keys.then([&] {
    EXPECT_EQ(row_text(h, 19), std::string(35, ' ') + " 9  │Q9   │");
    EXPECT_EQ(row_span(h, 8, 35, 47), "═ SCREEN #5 ═");
  });
  h.keys.press(kKeyDown).press(kKeyDown).press(kKeyEnter).then([&] {
    expect_sheet(1, 1);
    EXPECT_EQ(file_bytes("ABC.mrk").size(), 10u * 525);
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
}

TEST_F(ReportTest, ScreenReportOnePagePerSection) {
  cls.name(1, "SMITH").name(2, "JONES").name(3, "   ").name(21, "ADAMS");
  cls.column(1, 1, "", "1", "QUIZ").grade(1, 1, 1, "80").grade(1, 1, 2, "60");
  cls.grade(1, 1, 3, "100").grade(1, 1, 21, "90");
  cls.column(2, 1, "", "1", "HW").grade(2, 1, 1, "100");
  calculate({"quiz", "hw"});
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_text(h, 1), std::string(40, ' ') + "QUIZ  HW     TOTAL");
    EXPECT_EQ(row_text(h, 2), std::string(40, ' ') + " Avg   Avg    AVG");
    EXPECT_EQ(row_text(h, 3), std::string(20, ' ') + std::string(38, '-'));
    EXPECT_EQ(row_text(h, 4), line_of(20, "SMITH", "| 80.0|100.0|| 90.00"));
    EXPECT_EQ(row_text(h, 5), line_of(20, "JONES", "| 60.0|     || 60.00"));
    EXPECT_EQ(row_text(h, 6), "");
    EXPECT_EQ(row_text(h, 25), "Press any key to continue");
  });
  // Esc is an ordinary key here; the blank-named row counts in the class average.
  h.keys.press(kKeyEsc).then([&] {
    EXPECT_EQ(row_text(h, 4), line_of(20, "ADAMS", "| 90.0|     || 90.00"));
    EXPECT_EQ(row_text(h, 5), class_average(" 85.00"));
    EXPECT_EQ(row_text(h, 25), "Press any key to continue");
  });
  h.keys.type("x").then([&] {
    expect_sheet(1, 1);
    EXPECT_EQ(row_span(h, 5, 1, 20), "│SMITH             │");
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  EXPECT_EQ(file_bytes("ABC.grd"), "2,1\r\n");
}

TEST_F(ReportTest, ASectionWithoutNamesShowsItsHeaderLinesOnly) {
  cls.name(1, "SMITH").name(41, "ADAMS");
  calculate({});
  h.keys.press(kKeyEnter).press(kKeyEnter).then([&] {
    EXPECT_EQ(row_text(h, 3), std::string(20, ' ') + std::string(26, '-'));
    EXPECT_EQ(row_text(h, 4), "");
    EXPECT_EQ(row_text(h, 25), "Press any key to continue");
  });
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_text(h, 4), line_of(20, "ADAMS", "||"));
    EXPECT_EQ(row_text(h, 5), std::string(40, ' ') + "TOTAL CLASS AVERAGE");  // nobody has one
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
}

// The printed report: a sheet holds two sections, the first with its header lines.
TEST_F(ReportTest, PrintedSectionOneOnlyIs34Lines) {
  add_students(cls, 1, 3);
  calculate({});
  to_printer();
  h.keys.then([&] { expect_sheet(1, 1); });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  Paper paper;
  paper.top(kHeading).rows(report_page(1, 3, true), 1, 24);
  EXPECT_EQ(printed(), paper.bytes);
  EXPECT_EQ(paper.lines(), 34);
}

TEST_F(ReportTest, NineSubsetNamesMakeLinesOf80CharactersOneRowEach) {
  add_students(cls, 1, 20);
  std::vector<std::string> subsets;
  for (int j = 1; j <= 9; ++j) subsets.push_back(j == 1 ? "quiz" : "q" + std::to_string(j));
  calculate(subsets);
  to_printer();
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  std::string names = "QUIZ  ", avgs = " Avg  ", rest = "| 80.0";
  for (int j = 2; j <= 9; ++j) {
    names += "Q" + std::to_string(j) + "    ";
    avgs += " Avg  ";
    rest += "|     ";
  }
  std::vector<std::string> page = {std::string(20, ' ') + names + " TOTAL",
                                   std::string(20, ' ') + avgs + "  AVG ", std::string(80, '-')};
  for (int k = 1; k <= 20; ++k) page.push_back(line_of(0, student(k), rest + "|| 80.00"));
  page.push_back(class_average(" 80.00"));
  ASSERT_EQ(page[3].size(), 80u);
  Paper paper;
  paper.top(kHeading).rows(page, 1, 24);
  EXPECT_EQ(printed(), paper.bytes);
}

TEST_F(ReportTest, SectionOneAndFiveStudentsOfSectionTwoFillOneSheet) {
  add_students(cls, 1, 25);
  calculate({});
  to_printer();
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  Paper paper;
  paper.top(kHeading).rows(report_page(1, 20, false), 1, 23);
  paper.rows(report_page(21, 25, true), 4, 24).empty(12);
  EXPECT_EQ(paper.lines(), 66);
  EXPECT_EQ(printed(), paper.bytes);
}

// Three sections with "Pause Between Pages ": the box after the first sheet; a printer that
// fails on the second sheet brings " PRINTER IS NOT READY " and then SCREEN #6 again.
TEST_F(ReportTest, PrinterFailingAfterANewSheetStartsAgainFromScreen6) {
  add_students(cls, 1, 41);
  calculate({});
  to_printer(true);
  std::string first_sheet;
  long bells = 0;
  h.keys.then([&] {
    EXPECT_EQ(row_span(h, 10, 16, 66), "╔═══ Place a new sheet of paper in the printer ═══╗");
    first_sheet = printed();
    bells = h.keys.bells();
    fs.fail(con::FaultFileSystem::Call::kWrite, ENOSPC, "PRINTER.TXT");
  });
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 10, 26, 55), kPrinterNotReady);
    EXPECT_EQ(h.keys.bells(), bells + 1);
    fs.heal();
  });
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 8, 35, 47), kScreen6);
    EXPECT_EQ(row_text(h, 1), "");  // the screen was cleared for it
  });
  h.keys.press(kKeyEnter).then([&] { expect_sheet(1, 1); });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  EXPECT_EQ(Paper{first_sheet}.lines(), 66 - 12);
  const std::string all = printed();
  ASSERT_TRUE(all.starts_with(first_sheet));
  const Paper again{all.substr(first_sheet.size())};
  EXPECT_EQ(again.lines(), 66 + 34);
  EXPECT_TRUE(again.bytes.starts_with(first_sheet));
}

TEST_F(ReportTest, AbortAtTheNewSheetBoxEndsThePrinting) {
  add_students(cls, 1, 41);
  calculate({});
  to_printer(true);
  long bells = 0;
  h.keys.then([&] { bells = h.keys.bells(); });
  h.keys.press(kKeyDown).press(kKeyEnter).then([&] {
    expect_sheet(1, 1);
    EXPECT_EQ(h.keys.bells(), bells + 1);
    EXPECT_EQ(Paper{printed()}.lines(), 66 - 12);
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
}

// Esc while a row is sent: the box; "Continue Printing" goes on with the next character,
// "Abort" ends the row and the printing.
TEST(ReportPrinting, EscDuringARow) {
  const std::vector<std::string> page = report_page(1, 3, true);
  for (const bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "Abort" : "Continue Printing");
    con::TempDir dir;
    con::HeadlessConsole h{con::system_file_system()};
    ClassFixture cls;
    add_students(cls, 1, 3);
    cls.write();
    testing::open_class_keys(h.keys, "abc");
    h.keys.press(kKeyF2).press(kKeyEnter).press(kKeyDown).press(kKeyEnter);
    const std::string top = Paper{}.top(kHeading).bytes;
    int polls = 0;  // counted from the first character of row 1, when the sheet top is on paper
    h.keys.then([&] {
      h.keys.on_poll = [&] {
        if (polls == 0 && h.printer_text() != top) return;
        if (++polls == con::kCols + 20) h.keys.type_ahead(kKeyEsc);
      };
    });
    h.keys.press(kKeyEnter).then([&] {
      EXPECT_EQ(row_span(h, 12, 28, 52), "║   Continue Printing   ║");
      EXPECT_EQ(file_bytes("PRINTER.TXT"),
                Paper{}.top(kHeading).rows(page, 1, 1).bytes + std::string(20, ' '));
    });
    if (abort) h.keys.press(kKeyDown);
    h.keys.press(kKeyEnter).then([&] { expect_sheet(h, 1, 1); });
    EXPECT_EQ(testing::run(h), testing::kScriptEnded);
    Paper expected;
    expected.top(kHeading).rows(page, 1, abort ? 1 : 24);
    if (abort) expected.line(std::string(20, ' '));
    EXPECT_EQ(file_bytes("PRINTER.TXT"), expected.bytes);
  }
}

// The printer fails on the line end that closes a row the user stopped with Esc and "Abort":
// the box, then the grade sheet the user was on, whichever printing was stopped; the next
// printing is whole.
TEST(StoppedPrinting, PrinterFailingOnTheLastLineEnd) {
  for (const bool report : {true, false}) {
    SCOPED_TRACE(report ? "average report" : "whole gradebook");
    con::TempDir dir;
    con::FaultFileSystem fs;
    con::HeadlessConsole h(fs);
    ClassFixture cls("ABC", 2, 2);
    add_students(cls, 1, 3);
    cls.write();
    testing::open_class_keys(h.keys, "abc");
    h.keys.press(con::kKeyPgDn);
    if (report) {
      h.keys.press(kKeyF2).press(kKeyEnter).press(kKeyDown).press(kKeyEnter);
    } else {
      h.keys.press(con::kKeyF3);
    }
    esc_in_second_row(h);
    h.keys.press(kKeyEnter).then([&] {
      EXPECT_EQ(row_span(h, 12, 28, 52), "║   Continue Printing   ║");
      fs.fail(con::FaultFileSystem::Call::kWrite, ENOSPC, "PRINTER.TXT");
    });
    long bells = 0;
    h.keys.press(kKeyDown).press(kKeyEnter).then([&] {
      EXPECT_EQ(row_span(h, 10, 26, 55), kPrinterNotReady);
      bells = h.keys.bells();
      fs.heal();
    });
    std::string before;
    h.keys.press(kKeyEnter).then([&] {
      expect_sheet(h, 2, 2);
      EXPECT_EQ(h.keys.bells(), bells);
      before = file_bytes("PRINTER.TXT");
    });
    h.keys.press(con::kKeyF3).press(kKeyEnter).then([&] {
      expect_sheet(h, 2, 2);
      EXPECT_EQ(Paper{file_bytes("PRINTER.TXT").substr(before.size())}.lines(), 2 * 66);
    });
    EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  }
}

// A printer that cannot be written at all: the box, SCREEN #6 again, and nothing of the class
// changed.
TEST_F(ReportTest, PrinterFileThatIsAFolder) {
  add_students(cls, 1, 3);
  cls.write();
  const std::string names = file_bytes("ABC.nam"), marks = file_bytes("ABC.mrk");
  std::filesystem::create_directory("PRINTER.TXT");
  testing::open_class_keys(h.keys, "abc");
  h.keys.press(kKeyF2).press(kKeyEnter);
  to_printer();
  h.keys.then([&] { EXPECT_EQ(row_span(h, 10, 26, 55), kPrinterNotReady); });
  h.keys.press(kKeyEnter).then([&] { EXPECT_EQ(row_span(h, 8, 35, 47), kScreen6); });
  h.keys.press(kKeyEnter).then([&] { EXPECT_EQ(row_span(h, 10, 26, 55), kPrinterNotReady); });
  h.keys.press(kKeyEnter).press(kKeyDown).press(kKeyDown).press(kKeyEnter).then(
      [&] { expect_sheet(1, 1); });
  // The report is over: a later printer error belongs to the Print command.
  h.keys.press(con::kKeyF3).press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 10, 26, 55), kPrinterNotReady);
  });
  h.keys.press(kKeyEnter).then([&] { EXPECT_EQ(row_span(h, 7, 33, 47), "═══ SCREEN #7 ═"); });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  EXPECT_EQ(file_bytes("ABC.grd"), "2,1\r\n");
  EXPECT_EQ(file_bytes("ABC.nam"), names);
  EXPECT_EQ(file_bytes("ABC.mrk"), marks);
}

}  // namespace
}  // namespace gb
