// The Print command (F3) as the user meets it: SCREEN #7, every page and section printed as
// the grade sheet shows it (PRINTER.TXT compared byte for byte), the new-sheet box, Esc and
// abort, the printer that is not ready, and the return to the page and section shown before.
#include "gradebook/reports/print_command.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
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
using con::kKeyF3;
using con::kKeyPgDn;
using testing::ClassFixture;
using testing::Paper;
using testing::row_span;
using testing::row_text;

const char* const kScreen7 = "═══ SCREEN #7 ═";  // row 7, columns 33-47
const char* const kNewSheet = "╔═══ Place a new sheet of paper in the printer ═══╗";

// The grade sheet of `page` and `section` as printed (line characters translated), rows 1 to
// 24, drawn here from the class as the test wrote it.
std::vector<std::string> printed_sheet(const ClassFixture& cls, int page, int section) {
  auto cells = [&](int field, char after) {
    std::string text;
    for (int c = 1; c <= 10; ++c) text += cls.marks_record(page, c).substr(5 * field, 5) + after;
    return text;
  };
  const std::string labels[] = {"ABC         Date >", " Weight of grade >", "   Mark Based on >"};
  std::vector<std::string> rows;
  for (int r = 1; r <= 3; ++r) {
    rows.push_back(section == 1 ? labels[r - 1] + " |" + cells(r, '|')
                                : labels[r - 1] + "  " + cells(r, ' '));
  }
  rows.push_back(section == 1 ? std::string(19, '_') + "|" + cells(4, '|') : std::string(80, '_'));
  for (int r = 1; r <= 20; ++r) {
    const int k = 20 * (section - 1) + r;
    std::string name = cls.name_text(k);
    for (char& c : name) c = static_cast<unsigned char>(c) < 32 ? ' ' : c;  // control bytes
    rows.push_back("|" + name + "|" + cells(grade_field(k), '|'));
  }
  return rows;
}

std::string heading(int page, const std::string& sections) {
  return std::string(55, ' ') + "Page  " + std::to_string(page) + " " + sections;
}

// The printout of `pages` pages of a class whose last section is 1 or 3 (continuously).
Paper whole_book(const ClassFixture& cls, int pages, int last_section) {
  Paper paper;
  for (int p = 1; p <= pages; ++p) {
    paper.top(heading(p, ", 1 & 2")).rows(printed_sheet(cls, p, 1), 1, 24);
    if (last_section == 1) {
      paper.empty(32);
      continue;
    }
    paper.rows(printed_sheet(cls, p, 2), 5, 24).empty(12);
    paper.top(heading(p, ", 3 & 4")).rows(printed_sheet(cls, p, 3), 1, 24).empty(32);
  }
  return paper;
}

// The status line shows `page` and `section`.
void expect_sheet_of(const con::HeadlessConsole& h, int page, int section) {
  EXPECT_EQ(row_span(h, 25, 1, 10),
            "Page " + std::to_string(page) + " - " + std::to_string(section));
}

struct PrintTest : ::testing::Test {
  con::TempDir dir;
  con::HeadlessConsole h{con::system_file_system()};
  ClassFixture cls{"ABC", 2, 2};

  // Opens the class (on page 2) and shows section `section` before F3.
  void open(int section = 1) {
    cls.write();
    testing::open_class_keys(h.keys, "abc");
    for (int s = 1; s < section; ++s) h.keys.press(kKeyPgDn);
  }
  void expect_sheet(int page, int section) { expect_sheet_of(h, page, section); }
  std::string printed() const { return file_bytes("PRINTER.TXT"); }
};

// Students in sections 1 to 3, grades on both pages: page 1 sections 1 and 2, page 1
// section 3, page 2 sections 1 and 2, page 2 section 3, on four sheets.
TEST_F(PrintTest, ThreeSectionsAndTwoPagesOnFourSheets) {
  cls.name(1, "SMITH").name(2, "JONES").name(21, "ADAMS").name(45, "BROWN");
  cls.column(1, 1, "9/12", "1", "QUIZ").grade(1, 1, 1, "85").grade(1, 1, 21, "9/10");
  cls.column(1, 10, "9/30", "2", "TEST").grade(1, 10, 45, "100");
  cls.column(2, 3, "10/4", "1", "HW").grade(2, 3, 2, "77").grade(2, 3, 45, "-");
  open(2);
  h.keys.press(con::kKeyTab).press(kKeyF3).then([&] {
    EXPECT_EQ(row_span(h, 7, 33, 47), kScreen7);
    EXPECT_EQ(row_span(h, 9, 10, 71), "║" + std::string(7, ' ') +
                                          " Print entire TALLOWAYBOOK for Class ABC     " +
                                          std::string(8, ' ') + "║");
  });
  h.keys.press(kKeyEnter).then([&] {
    expect_sheet(2, 2);
    EXPECT_EQ(h.screen.cursor().row, 5);
    EXPECT_EQ(h.screen.cursor().col, 27);  // the column the user was on
    EXPECT_EQ(row_span(h, 5, 1, 20), "│ADAMS             │");
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  const Paper expected = whole_book(cls, 2, 3);
  EXPECT_EQ(expected.lines(), 4 * 66);
  EXPECT_EQ(printed(), expected.bytes);
  EXPECT_EQ(file_bytes("ABC.grd"), "2,2\r\n");
}

// "Pause Between Pages ": the box after every sheet, the last one included. A page whose
// records are missing from the marks file prints with blank cells, and the control bytes of
// a damaged name as blanks.
TEST_F(PrintTest, PauseBetweenPagesAndAPageNeverSaved) {
  cls.name(1, "SMITH").name(2, "JO\nNES\f\r").column(1, 1, "9/12", "1", "").grade(1, 1, 1, "85");
  cls.write(1);
  testing::open_class_keys(h.keys, "abc");
  h.keys.press(kKeyF3).press(kKeyDown).press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 10, 16, 66), kNewSheet);
    EXPECT_EQ(Paper{printed()}.lines(), 34);
  });
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 10, 16, 66), kNewSheet);
    EXPECT_EQ(row_span(h, 25, 1, 10), "Page 2 - 1");  // the sheet being printed
  });
  h.keys.press(kKeyEnter).then([&] { expect_sheet(2, 1); });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  Paper expected;
  expected.top(heading(1, ", 1 & 2")).rows(printed_sheet(cls, 1, 1), 1, 24);
  expected.top(heading(2, ", 1 & 2")).rows(printed_sheet(cls, 2, 1), 1, 24);
  EXPECT_EQ(printed(), expected.bytes);
  EXPECT_EQ(printed().find('\0'), std::string::npos);
  EXPECT_EQ(printed().find("|JO NES  "), 90u + 5 * 82);  // the sheet top, rows 1-5, row 6
}

// Each printing opens PRINTER.TXT anew: a file printed and removed in between is made again.
TEST_F(PrintTest, EveryPrintingOpensThePrinterFileAgain) {
  cls.name(1, "SMITH");
  open(1);
  h.keys.press(kKeyF3).press(kKeyEnter).then([&] {
    EXPECT_EQ(Paper{printed()}.lines(), 2 * 66);
    std::filesystem::remove("PRINTER.TXT");
  });
  h.keys.press(kKeyF3).press(kKeyEnter).then([&] { EXPECT_EQ(Paper{printed()}.lines(), 2 * 66); });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
}

TEST_F(PrintTest, AbortAtTheNewSheetBox) {
  cls.name(1, "SMITH");
  open(1);
  long bells = 0;
  h.keys.press(kKeyF3).press(kKeyDown).press(kKeyEnter).then([&] { bells = h.keys.bells(); });
  h.keys.press(kKeyDown).press(kKeyEnter).then([&] {
    expect_sheet(2, 1);
    EXPECT_EQ(h.keys.bells(), bells + 1);
    EXPECT_EQ(Paper{printed()}.lines(), 34);
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
}

// "Abort " on SCREEN #7: no save, no redraw; the cell typed into keeps what was typed.
TEST_F(PrintTest, AbortOnScreen7ChangesNothing) {
  cls.name(1, "SMITH");
  open(1);
  const std::string marks = file_bytes("ABC.mrk");
  std::vector<std::string> before;
  h.keys.type("77").then([&] {
    for (int r = 1; r <= 25; ++r) before.push_back(row_text(h, r));
  });
  h.keys.press(kKeyF3);
  h.keys.press(con::kKeyUp).press(kKeyEnter).then([&] {
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(row_text(h, r), before[r - 1]) << r;
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  EXPECT_EQ(file_bytes("ABC.mrk"), marks);
  EXPECT_FALSE(std::filesystem::exists("PRINTER.TXT"));
}

TEST_F(PrintTest, NoValidNamePrintsNothingButSavesAndRedraws) {
  open(2);
  h.keys.type("55").press(kKeyF3).press(kKeyEnter).then([&] {
    expect_sheet(2, 2);
    EXPECT_EQ(row_span(h, 5, 20, 26), "│55   │");
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(file_bytes("ABC.mrk").substr(10 * 525 + 5 * grade_field(21), 5), "55   ");
}

// Esc while a row is sent, then "Abort": the row is ended and the user's page comes back.
TEST_F(PrintTest, EscDuringARowThenAbort) {
  cls.name(1, "SMITH").name(21, "ADAMS");
  open(2);
  const std::string top = Paper{}.top(heading(1, ", 1 & 2")).bytes;
  bool pressed = false;
  h.keys.press(kKeyF3).then([&] {
    // Esc as the first character of the first row is sent.
    h.keys.on_poll = [&] {
      if (!pressed && h.printer_text() == top) {
        pressed = true;
        h.keys.type_ahead(con::kKeyEsc);
      }
    };
  });
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 12, 28, 52), "║   Continue Printing   ║");
    EXPECT_EQ(row_span(h, 25, 1, 10), "Page 1 - 1");
  });
  h.keys.press(kKeyDown).press(kKeyEnter).then([&] { expect_sheet(2, 2); });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  EXPECT_EQ(printed(), top + "A\r\n");
}

// The printer fails on page 2: the box, then SCREEN #7 again. Printing again ends on the
// page and section shown before the first F3; "Abort " goes back to them at once. The class
// files are as they were.
TEST(PrintRecovery, PrinterNotReadyStartsAgainFromScreen7) {
  for (const bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "Abort " : "Print Continuously  ");
    con::TempDir dir;
    con::FaultFileSystem fs;
    con::HeadlessConsole h(fs);
    ClassFixture cls("ABC", 2, 1);
    cls.name(1, "SMITH").grade(2, 1, 1, "90");
    cls.write();
    const std::string names = file_bytes("ABC.nam"), marks = file_bytes("ABC.mrk");
    testing::open_class_keys(h.keys, "abc");
    h.keys.press(kKeyPgDn).press(kKeyF3).press(kKeyDown).press(kKeyEnter);
    h.keys.then([&] { fs.fail(con::FaultFileSystem::Call::kWrite, EIO, "PRINTER.TXT"); });
    h.keys.press(kKeyEnter).then([&] {
      EXPECT_EQ(row_span(h, 10, 26, 55), "╔═══ PRINTER IS NOT READY ═══╗");
      fs.heal();
    });
    h.keys.press(kKeyEnter).then([&] { EXPECT_EQ(row_span(h, 7, 33, 47), kScreen7); });
    if (abort) h.keys.press(con::kKeyUp);
    h.keys.press(kKeyEnter).then([&] {
      EXPECT_EQ(row_span(h, 25, 1, 10), "Page 1 - 2");
      EXPECT_EQ(row_span(h, 1, 1, 18), "ABC         Date >");
      EXPECT_EQ(file_bytes("ABC.grd"), "2,1\r\n");
      EXPECT_EQ(file_bytes("ABC.nam"), names);
      EXPECT_EQ(file_bytes("ABC.mrk"), marks);
    });
    EXPECT_EQ(testing::run(h), testing::kScriptEnded);
    const Paper paper{file_bytes("PRINTER.TXT")};
    EXPECT_EQ(paper.lines(), abort ? 34 : 34 + 2 * 66);
  }
}

// A calculation to the printer that fails on the disk leaves no report behind: after the
// class is opened again, Esc and "Abort" during a printing of the whole gradebook bring back
// the user's page, as they do for a printing of the whole gradebook and not of a report.
TEST(PrintRecovery, AfterAFailedReportTheGradebookPrintsAsUsual) {
  con::TempDir dir;
  con::FaultFileSystem fs;
  con::HeadlessConsole h(fs);
  ClassFixture cls("ABC", 2, 2);
  cls.name(1, "SMITH");
  cls.write();
  testing::open_class_keys(h.keys, "abc");
  h.keys.press(con::kKeyF2).press(kKeyEnter).press(kKeyDown);  // SCREEN #5, "PRINTER "
  h.keys.then([&] { fs.fail(con::FaultFileSystem::Call::kRead, EIO, ".mrk"); });
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 25, 1, 14), "FILE NOT FOUND");
    fs.heal();
  });
  h.keys.press(kKeyEnter).press(kKeyEnter);  // the key, then the class name again
  bool pressed = false;
  h.keys.press(kKeyF3).then([&] {
    expect_sheet_of(h, 2, 1);
    h.keys.on_poll = [&] {
      if (!pressed && h.printer_text().size() > 10) {
        pressed = true;
        h.keys.type_ahead(con::kKeyEsc);
      }
    };
  });
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 12, 28, 52), "║   Continue Printing   ║");
    EXPECT_EQ(row_span(h, 25, 1, 10), "Page 1 - 1");
  });
  h.keys.press(kKeyDown).press(kKeyEnter).then([&] { expect_sheet_of(h, 2, 1); });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  EXPECT_TRUE(pressed);
}

// The largest class: 500 pages of 100 students, 2,500 screens printed on 1,500 sheets.
TEST_F(PrintTest, LargestClass) {
  cls = ClassFixture("ABC", 500, 1);
  for (int k = 1; k <= 100; ++k) cls.name(k, "S" + std::to_string(k));
  for (int p = 1; p <= 500; ++p) cls.column(p, 1, "1/1", "1", "").grade(p, 1, p % 100 + 1, "99");
  cls.write();
  testing::open_class_keys(h.keys, "abc");
  const auto start = std::chrono::steady_clock::now();
  double seconds = 0;
  h.keys.press(kKeyF3).press(kKeyEnter).then([&] {
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    expect_sheet(1, 1);
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  const Paper paper{printed()};
  EXPECT_EQ(paper.lines(), 500 * 3 * 66);
  Paper last;
  last.top(heading(500, ", 5")).rows(printed_sheet(cls, 500, 5), 1, 24).empty(32);
  EXPECT_TRUE(paper.bytes.ends_with(last.bytes));
  std::printf("printing 500 pages took %.2f s\n", seconds);
}

}  // namespace
}  // namespace gb
