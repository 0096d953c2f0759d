/*
 * Drives the whole program on a headless console: each test queues keys and checks, runs the
 * program, and compares the screen, the cursor and sometimes the files with what those keys must
 * leave. The checks queued with h.keys.then run between keys, so they see the sheet as the keys
 * before them left it. Screen positions count from 1, and the expected strings rest on a sheet 80
 * columns wide: 20 for the names and their border, then ten grade cells of 6.
 */
#include "gradebook/sheet/key_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "gradebook/gradebook_testing.h"
#include "gradebook/program_testing.h"

namespace gb {
namespace {

using con::file_bytes;
using con::kKeyDown;
using con::kKeyEnter;
using con::kKeyEsc;
using con::kKeyLeft;
using con::kKeyPgDn;
using con::kKeyPgUp;
using con::kKeyTab;
using con::kKeyUp;
using testing::row_span;
using testing::row_text;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Ten grade cells, each five blanks and a border, fill columns 21 to 80, so grade column n starts
// at 21 + 6 * (n - 1).
const std::string kCells = repeat("     │", 10);
// These 69 characters follow the 10 of "Page 1 - 1", so the line ends at column 79 and leaves
// column 80 to the frame corner.
const std::string kStatus = "  Over  F1-Help F2-Calculate F3-Print Tallowaybook  F4-Sort  ESC-Exit";

// dir is declared before h, so it is constructed before the console and destroyed after it.
struct SheetTest : ::testing::Test {
  con::TempDir dir;
  con::HeadlessConsole h{con::system_file_system()};
  int run() { return testing::run(h); }
  // Screen position of the cursor and the "Page p - s" of the status line.
  void expect_at(int row, int col, const std::string& page) {
    EXPECT_EQ(h.screen.cursor().row, row);
    EXPECT_EQ(h.screen.cursor().col, col);
    EXPECT_TRUE(h.screen.cursor().visible);
    // Ten characters hold "Page 1 - 1" in full but cut a three-digit page to "Page 500 -".
    EXPECT_EQ(row_span(h, 25, 1, 10), page);
  }
};

TEST_F(SheetTest, SectionOneOfANewClass) {
  testing::create_class_keys(h.keys, "abc");
  h.keys.then([&] {
    EXPECT_EQ(row_text(h, 1), "ABC         Date > │" + kCells);
    EXPECT_EQ(row_text(h, 2), " Weight of grade > │" + kCells);
    EXPECT_EQ(row_text(h, 3), "   Mark Based on > │" + kCells);
    EXPECT_EQ(row_text(h, 4), "┌" + repeat("─", 18) + "│" + kCells);
    // Screen rows 5 to 24 are the 20 students; rows 1 to 3 hold the Date, the weight and Mark
    // Based on.
    for (int r = 5; r <= 24; ++r)
      EXPECT_EQ(row_text(h, r), "│" + std::string(18, ' ') + "│" + kCells);
    EXPECT_EQ(row_text(h, 25), "Page 1 - 1" + kStatus + "┘");
    expect_at(1, 21, "Page 1 - 1");
    EXPECT_EQ(h.screen.cursor().start, 7);
  });
  EXPECT_EQ(run(), testing::kScriptEnded);
}

TEST_F(SheetTest, LaterSectionsShowTheColumnHeadersWithoutGridLines) {
  testing::create_class_keys(h.keys, "abc");
  // Down from the Date reaches the weight, Tab moves to grade column 2, and PgDn keeps that
  // column, hence screen column 27 below.
  h.keys.type("9/12").press(kKeyDown).type("2").press(kKeyTab).type("1").press(kKeyPgDn);
  h.keys.then([&] {
    EXPECT_EQ(row_text(h, 1), "ABC         Date >  9/12");
    EXPECT_EQ(row_text(h, 2), " Weight of grade >  2     1");
    EXPECT_EQ(row_text(h, 3), "   Mark Based on >");
    EXPECT_EQ(row_text(h, 4), "┌" + repeat("─", 18) + "┌" + repeat("─", 59) + "┐");
    EXPECT_EQ(row_text(h, 5), "│" + std::string(18, ' ') + "│" + kCells);
    EXPECT_EQ(row_text(h, 25), "Page 1 - 2" + kStatus + "┘");
    expect_at(5, 27, "Page 1 - 2");  // row 1 of the section, the same column
  });
  EXPECT_EQ(run(), testing::kScriptEnded);
}

TEST_F(SheetTest, TwoDigitPageMovesTheModeWord) {
  con::put_file("ABC.grd", "12,12\r\n");
  testing::open_class_keys(h.keys, "abc");
  // Eleven characters of page and section plus the 69 of kStatus fill all 80 columns, which leaves
  // no room for the corner.
  h.keys.then([&] { EXPECT_EQ(row_text(h, 25), "Page 12 - 1" + kStatus); });
  EXPECT_EQ(run(), testing::kScriptEnded);
}

// Where the keys leave the cursor, starting on the Date row of grade column 1 (screen row 1,
// column 21) of a new class.
TEST(Navigation, Outcomes) {
  // row and col are screen positions, page is the first ten characters of the status line, and
  // bells is the total rung by the end of the keys.
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    int row, col;
    const char* page;
    int bells;
  };
  // Nine Tabs reach grade column 10; the tenth crosses the right edge and turns the page.
  const std::vector<std::string> to_page2(10, kKeyTab);
  // Takes its first list by value, so to_page2 and down19 stay intact for later cases.
  auto then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Goes from row 1 of a later section to row 20, its last: screen row 5 to 24.
  const std::vector<std::string> down19(19, kKeyDown);
  const Case cases[] = {
      {"Down from Mark Based on goes to student 1",
       {kKeyDown, kKeyDown, kKeyDown},
       5,
       21,
       "Page 1 - 1",
       0},
      {"Up from student 1 goes to Mark Based on",
       {kKeyDown, kKeyDown, kKeyDown, kKeyUp},
       3,
       21,
       "Page 1 - 1",
       0},
      {"Enter on the last student of section 2 shows section 3",
       then({kKeyTab, kKeyTab, kKeyPgDn}, then(down19, {kKeyEnter})), 5, 33, "Page 1 - 3", 0},
      {"PgDn on section 5 rings and stays",
       {kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyDown, kKeyPgDn},
       6,
       21,
       "Page 1 - 5",
       1},
      {"PgUp on section 1 rings and stays", {kKeyDown, kKeyPgUp}, 2, 21, "Page 1 - 1", 1},
      {"Down past the last row of section 5 stays",
       then({kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyPgDn}, then(down19, {kKeyDown})), 24, 21,
       "Page 1 - 5", 0},
      {"Up from row 1 of section 2 shows row 1 of section 1",
       {kKeyPgDn, kKeyUp},
       1,
       21,
       "Page 1 - 1",
       0},
      {"Right from the names goes to row 1 of grade column 1",
       {kKeyLeft, kKeyDown, kKeyTab},
       1,
       21,
       "Page 1 - 1",
       0},
      {"Left from grade column 1 goes to the first name",
       {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyLeft},
       5,
       2,
       "Page 1 - 1",
       0},
      {"a section change from the names lands on the first name",
       {kKeyLeft, kKeyDown, kKeyPgDn},
       5,
       2,
       "Page 1 - 2",
       0},
      {"Left from the names on page 1 stays on the first name",
       {kKeyLeft, kKeyDown, kKeyLeft},
       5,
       2,
       "Page 1 - 1",
       0},
      {"Right from grade column 10 shows the next page", to_page2, 1, 21, "Page 2 - 1", 0},
      {"Left from the names on page 2 shows page 1", then(to_page2, {kKeyLeft, kKeyLeft}), 1, 21,
       "Page 1 - 1", 0},
      {"a page change keeps the section", then({kKeyPgDn}, to_page2), 5, 21, "Page 2 - 2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new directory and console, so the class file, cursor and bell count of one
    // do not carry over to the next.
    con::TempDir dir;
    con::HeadlessConsole h{con::system_file_system()};
    testing::create_class_keys(h.keys, "abc");
    for (const std::string& key : c.keys) h.keys.press(key);
    h.keys.then([&] {
      EXPECT_EQ(h.screen.cursor().row, c.row);
      EXPECT_EQ(h.screen.cursor().col, c.col);
      EXPECT_EQ(row_span(h, 25, 1, 10), c.page);
      EXPECT_EQ(h.keys.bells(), c.bells);
    });
    EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  }
}

TEST_F(SheetTest, PageFiveHundredIsTheLast) {
  con::put_file("ABC.grd", "500,500\r\n");
  testing::open_class_keys(h.keys, "abc");
  // The tenth Tab passes the right edge, but on the last page bounds_check only resets the cursor
  // to row 1, column 1 and skips change_page, which would have saved.
  for (int i = 0; i < 10; ++i) h.keys.press(kKeyTab);
  h.keys.then([&] {
    expect_at(1, 21, "Page 500 -");
    // 81 characters would wrap onto the first column of row 25: the line stops at column 80.
    EXPECT_EQ(row_text(h, 25), "Page 500 - 1" + kStatus.substr(0, kStatus.size() - 1));
    EXPECT_EQ(file_bytes("ABC.mrk"), "");  // nothing saved: no page 501
  });
  EXPECT_EQ(run(), testing::kScriptEnded);
}

TEST_F(SheetTest, HelpBoxReturnsToTheSameCellWithoutRedrawing) {
  testing::create_class_keys(h.keys, "abc");
  h.keys.press(kKeyDown).type("7").press(con::kKeyIns).type("1");
  h.keys.press(kCmdHelp).then([&] {
    // The box starts at row 2: its 14 text lines fill rows 4 to 17, the blank string row 18 and
    // the prompt row 19.
    EXPECT_EQ(row_span(h, 2, 12, 69), "╔═══════════════════════ Help Menu ══════════════════════╗");
    EXPECT_EQ(row_span(h, 4, 12, 69), "║    Cursor Movement  ↓← KEY     Up, Down, Left, Right   ║");
    EXPECT_EQ(row_span(h, 17, 12, 69),
              "║                       F10      Erase Grades            ║");
    EXPECT_EQ(row_span(h, 19, 12, 69),
              "║                 Press ENTER to Continue                ║");
    EXPECT_EQ(row_span(h, 21, 12, 69), "╚" + repeat("═", 56) + "╝");
  });
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 25, 13, 16), "Isrt");  // a redraw would have written "Over"
    EXPECT_EQ(row_span(h, 2, 21, 25), "71   ");
    expect_at(2, 21, "Page 1 - 1");
  });
  EXPECT_EQ(run(), testing::kScriptEnded);
}

TEST_F(SheetTest, ExitMenuReturnToPresentFileKeepsTheScreen) {
  testing::create_class_keys(h.keys, "abc");
  h.keys.press(con::kKeyIns).press(kKeyEsc).then([&] {
    EXPECT_EQ(row_span(h, 11, 24, 56), "║   Load Another Class File     ║");
  });
  // Up and Enter pick the third and last choice, for which exit_menu returns before it saves.
  h.keys.press(kKeyUp).press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 25, 13, 16), "Isrt");
    expect_at(1, 21, "Page 1 - 1");
    EXPECT_EQ(file_bytes("ABC.mrk"), "");  // not saved
  });
  EXPECT_EQ(run(), testing::kScriptEnded);
}

TEST_F(SheetTest, EraseAbortChangesNothing) {
  testing::create_class_keys(h.keys, "abc");
  // No cursor move follows the typed grade: F10 itself ends the edit, and the grade must survive
  // the box.
  h.keys.type("5").press(kCmdErase).then([&] {
    EXPECT_EQ(row_span(h, 11, 14, 66), "║    Delete All Grades, but leave existing names.   ║");
  });
  h.keys.press(kKeyEsc).then([&] {
    EXPECT_EQ(row_span(h, 1, 21, 25), "5    ");
    expect_at(1, 21, "Page 1 - 1");
    EXPECT_TRUE(std::filesystem::exists("ABC.mrk"));
  });
  EXPECT_EQ(run(), testing::kScriptEnded);
}

}  // namespace
}  // namespace gb
