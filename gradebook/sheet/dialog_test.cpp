/*
 * Runs show_dialog on a headless console and checks where the box stands, how keys move the
 * highlight and what is left on the screen. A test queues its keys first, with checks between
 * them, and calls show_dialog last, because the call returns only on Enter or Esc. Queued checks
 * see the box while it is up; those after the call see the returned number, or the page and
 * colours left behind. The main fixture has a second text page, and a derived one repeats the
 * setup without it.
 */
#include "gradebook/sheet/dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "gradebook/gradebook_testing.h"

namespace gb {
namespace {

using testing::row_span;
using testing::row_text;

// A gradebook state on a headless console, with the colour box colours of start-up.
struct DialogTest : ::testing::Test {
  explicit DialogTest(bool second_page = true)
      : h(con::system_file_system(), second_page),
        g(h.console, files, testing::no_errors_expected()) {
    // show_dialog goes by the gradebook's flag, not the console's, so the two must be given the
    // same value.
    g.second_page_available = second_page;
    // The highlighted choice swaps these two, so it shows as 7 on 1.
    g.box_fore = 1;
    g.box_back = 7;
  }
  // g is built from h.console and files, so both must stay declared before it.
  con::HeadlessConsole h{con::system_file_system()};
  con::Files files{con::system_file_system()};
  Gradebook g;
};

// Each line is 25 characters long, and the blanks at its end count: the box is 25 + 6 = 31 columns
// wide inside. No line starts with a blank, so all three are choices.
const std::vector<std::string> kScreen8 = {"Load Another Class File  ", "Exit TALLOWAYBOOK to DOS ",
                                           "Return to Present File   "};

TEST_F(DialogTest, Screen8IsPlacedWithHalvesRoundedToEven) {
  h.keys.then([&] {
    EXPECT_EQ(row_text(h, 8), "");
    EXPECT_EQ(row_text(h, 9), std::string(23, ' ') + "╔═══════════ SCREEN #8 ═════════╗");
    EXPECT_EQ(row_text(h, 10), std::string(23, ' ') + "║" + std::string(31, ' ') + "║");
    EXPECT_EQ(row_text(h, 11), std::string(23, ' ') + "║   Load Another Class File     ║");
    EXPECT_EQ(row_text(h, 12), std::string(23, ' ') + "║   Exit TALLOWAYBOOK to DOS    ║");
    EXPECT_EQ(row_text(h, 13), std::string(23, ' ') + "║   Return to Present File      ║");
    EXPECT_EQ(row_text(h, 14), std::string(23, ' ') + "║" + std::string(31, ' ') + "║");
    EXPECT_EQ(row_text(h, 15), std::string(23, ' ') + "╚═══════════════════════════════╝");
    EXPECT_EQ(row_text(h, 16), "");
  });
  h.keys.press(con::kKeyEnter);
  EXPECT_EQ(show_dialog(g, " SCREEN #8 ", {kScreen8[0], kScreen8[1], kScreen8[2]}), 1);
}

// The frame corners and the first line's row for boxes of other sizes.
TEST_F(DialogTest, FrameFollowsTheNumberAndLengthOfLines) {
  struct Case {
    int lines;
    int length;
    int top, bottom, left, right, first_line_row, first_line_col;
  };
  // The title "T" needs only 7 columns, so the lines set the width: 4 + 6 = 10 puts the frame at
  // columns 40 - 5 = 35 and 35 + 10 + 1 = 46.
  const Case cases[] = {
      {1, 4, 10, 14, 35, 46, 12, 39},  // one line: rows 10 to 14, the line on row 12
      {19, 4, 1, 23, 35, 46, 3, 39},   // 19 lines reach from row 1 to row 23
      {20, 4, 1, 23, 35, 46, 3, 39},   // a 20th line is ignored
      {1, 73, 10, 14, 1, 80, 12, 5},   // a 73-character line is cut to 72: columns 1 to 80
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lines << " lines of " << c.length);
    std::vector<std::string> lines;
    for (int i = 1; i <= c.lines; ++i) {
      lines.push_back(std::string(c.length, static_cast<char>('A' + i % 26)));
    }
    h.keys.then([&] {
      // The codes of the double-line corners ╔ ╗ ╚ ╝ in code page 437.
      EXPECT_EQ(h.screen.read_cell(c.top, c.left), 201);
      EXPECT_EQ(h.screen.read_cell(c.top, c.right), 187);
      EXPECT_EQ(h.screen.read_cell(c.bottom, c.left), 200);
      EXPECT_EQ(h.screen.read_cell(c.bottom, c.right), 188);
      // Each box is built on a new copy of page 0, which stays blank, so a taller box of an
      // earlier case leaves nothing here.
      EXPECT_EQ(h.screen.read_cell(c.bottom + 1, c.left), ' ');
      EXPECT_EQ(h.screen.read_cell(c.first_line_row, c.first_line_col), 'A' + 1);
      EXPECT_EQ(h.screen.read_cell(c.first_line_row, c.first_line_col - 1), ' ');
      const int last_col = c.first_line_col + std::min(c.length, 72) - 1;
      EXPECT_NE(h.screen.read_cell(c.first_line_row, last_col), ' ');
      EXPECT_EQ(h.screen.read_cell(c.first_line_row, last_col + 1), ' ');
    });
    h.keys.press(con::kKeyEnter);
    show_dialog(g, "T", lines);
  }
}

TEST_F(DialogTest, HighlightMovesAndWrapsAndEscReturnsIt) {
  // Column 28 holds the first character of each line; the highlight covers the text only, not the
  // whole inner width.
  auto highlighted = [&](int row) {
    EXPECT_EQ(h.back_at(row, 28), 1) << "row " << row;
    EXPECT_EQ(h.fore_at(row, 28), 7) << "row " << row;
  };
  // Up from choice 1 gives 0, which wraps to choice 3 on row 13.
  h.keys.then([&] { highlighted(11); }).press(con::kKeyUp);
  h.keys.then([&] {
    highlighted(13);
    EXPECT_EQ(h.back_at(11, 28), 7);
    EXPECT_EQ(h.fore_at(11, 28), 1);
  });
  h.keys.press(con::kKeyDown).then([&] { highlighted(11); });
  h.keys.press(con::kKeyDown).press(con::kKeyEsc);
  EXPECT_EQ(show_dialog(g, " SCREEN #8 ", {kScreen8[0], kScreen8[1], kScreen8[2]}), 2);
}

// The first line starts with a blank, so it is text and the search passes it over. "Abort " is
// choice 1 (row 12, from column 38) and "Delete Grades " choice 2 (row 13, from column 34).
TEST_F(DialogTest, FirstLetterSearchStartsAfterTheHighlight) {
  const auto erase_box = [&] {
    return show_dialog(
        g, " SCREEN #10 ",
        {" Delete All Grades, but leave existing names.", "Abort ", "Delete Grades "});
  };
  // "a" from "Delete Grades " highlights "Abort " without ending the box.
  h.keys.press(con::kKeyDown).type("a").then([&] {
    EXPECT_EQ(h.back_at(12, 38), 1);
    EXPECT_EQ(h.back_at(13, 34), 7);
  });
  h.keys.press(con::kKeyEnter);
  EXPECT_EQ(erase_box(), 1);
  // A letter that only the highlighted choice begins with, and keys no choice begins with,
  // leave the highlight where it is.
  h.keys.press(con::kKeyDown).type("d").type("\x02").press(con::kKeyF5).press(con::kKeyEnter);
  EXPECT_EQ(erase_box(), 2);
  // Each call starts on choice 1 again, so here D has a later choice to find.
  h.keys.type("D").press(con::kKeyEnter);
  EXPECT_EQ(erase_box(), 2);
}

TEST_F(DialogTest, KeysTypedBeforeTheBoxAreDiscarded) {
  for (int i = 0; i < 15; ++i) h.keys.type_ahead(con::kKeyDown);
  h.keys.press(con::kKeyEnter);
  EXPECT_EQ(show_dialog(g, " SCREEN #8 ", {kScreen8[0], kScreen8[1], kScreen8[2]}), 1);
}

// Draws a recognisable screen: letters in colours 4 on 2.
void fill_screen(con::Screen& s) {
  s.set_colours(4, 2);
  for (int r = 1; r <= 24; ++r) {
    s.locate(r, 1);
    // Neighbouring cells differ, so a character put back one row or column off would show.
    for (int c = 1; c <= 80; ++c) s.write(std::string(1, static_cast<char>('a' + (r + c) % 26)));
  }
}

TEST_F(DialogTest, WithASecondPageTheBoxIsBuiltAsideAndPageZeroIsKept) {
  fill_screen(h.screen);
  const con::Page before = h.screen.page(0);
  h.keys.then([&] {
    EXPECT_EQ(h.screen.shown_page(), 1);
    EXPECT_EQ(h.screen.page(0), before);
  });
  h.keys.press(con::kKeyEnter);
  show_dialog(g, " Screen #1 ", {" ***  TALLOWAYBOOK  ***", "Press ENTER key to continue"});
  EXPECT_EQ(h.screen.page(0), before);
  EXPECT_EQ(h.screen.shown_page(), 0);
  EXPECT_EQ(h.screen.written_page(), 0);
  EXPECT_EQ(h.screen.fore(), 1);
  EXPECT_EQ(h.screen.back(), 7);
}

struct SinglePageDialogTest : DialogTest {
  SinglePageDialogTest() : DialogTest(false) {}
};

// Two lines end the list at 3, so the top is 11 - 1.5 = 9.5, rounded to 10, and the bottom 3 + 10
// + 2 = 15. Only characters are saved under the box, so its cells come back as box_back on
// box_fore, here 7 on 0, while the cells around it keep 4 on 2.
TEST_F(SinglePageDialogTest, WithoutASecondPageTheCharactersComeBackInReversedBoxColours) {
  g.box_fore = 0;
  fill_screen(h.screen);
  const con::Page before = h.screen.page(0);
  h.keys.then([&] { EXPECT_EQ(row_span(h, 10, 24, 25), "╔═"); });
  h.keys.press(con::kKeyEnter);
  show_dialog(g, " EXIT ", {"Exit TALLOWAYBOOK to DOS ", "Load Class File          "});
  const con::Page& after = h.screen.page(0);
  for (int r = 1; r <= 24; ++r) {
    for (int c = 1; c <= 80; ++c) {
      ASSERT_EQ(after[r - 1][c - 1].ch, before[r - 1][c - 1].ch) << r << "," << c;
      const bool in_box = r >= 10 && r <= 15 && c >= 24 && c <= 56;
      const int fore = in_box ? 7 : 4;
      const int back = in_box ? 0 : 2;
      ASSERT_EQ(con::attr_fore(after[r - 1][c - 1].attr), fore) << r << "," << c;
      ASSERT_EQ(con::attr_back(after[r - 1][c - 1].attr), back) << r << "," << c;
    }
  }
  EXPECT_EQ(h.screen.fore(), 7);
  EXPECT_EQ(h.screen.back(), 0);
}

}  // namespace
}  // namespace gb
