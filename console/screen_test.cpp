/*
 * Drives Screen objects through their public calls and checks the resulting cells, cursor and
 * errors in memory. The usual path is to place the cursor with locate(), write, then read a row
 * back through row_text() and compare it with a padded() string. Each test, and each case of a
 * table, starts from its own Screen, so no cursor, colour or pending wrap carries over. Calls that
 * must be refused go through expect_error5().
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/error_of_testing.h"
#include "console/errors.h"

namespace con {
namespace {

// Row r (1-25) of the page written to, as character codes.
std::string row_text(const Screen& s, int r) {
  // The result is always 80 characters long, so an expected text must be padded to match.
  std::string out;
  for (int c = 1; c <= kCols; ++c) out.push_back(static_cast<char>(s.read_cell(r, c)));
  return out;
}

// "zz" becomes zz and 78 blanks; a text longer than 80 characters would be cut.
std::string padded(std::string text) {
  text.resize(kCols, ' ');
  return text;
}

// Fills every row with its own letter, so a scroll shows.
void fill_rows(Screen& s) {
  for (int r = 1; r <= kRows; ++r) {
    s.locate(r, 1);
    // Row 1 gets A, row 24 X and row 25 Y. A full row leaves a wrap pending, which the next
    // locate() cancels, so filling never scrolls. Row 25 gets 79 letters and keeps a blank in
    // column 80.
    s.write(std::string(r == kRows ? 79 : 80, static_cast<char>('A' + r - 1)));
  }
}

// Takes the call as a function so that it runs, and throws, inside error_of().
void expect_error5(const std::function<void()>& call, const char* what) {
  EXPECT_EQ(error_of(call), kIllegalCall) << what;
}

TEST(Screen, ControlCharactersActInsteadOfShowing) {
  struct Case {
    int row, col;
    std::string text;
    int want_row, want_col;
  };
  // In the first case a and b go to columns 10 and 11 of row 5, the line end leads to row 6,
  // column 1, and c leaves the cursor in column 2. The literals are split after \x1d because c is
  // a hexadecimal digit and would be taken into the escape.
  const Case cases[] = {
      {5, 10, "ab\rc", 6, 2},  // 13 line end
      {5, 10, "ab\nc", 6, 2},  // 10 line end too
      {5, 10,
       "ab\x1d"
       "c",
       5, 12},                     // 29 left: c overwrites b
      {5, 1, "\x1d", 5, 1},        // 29 stops at column 1
      {5, 10, "\x1c\x1c", 5, 12},  // 28 right
      {5, 80, "\x1c", 5, 80},      // 28 stops at column 80
      {5, 10, "\x1e\x1e", 3, 10},  // 30 up
      {1, 10, "\x1e", 1, 10},      // 30 stops at row 1
      {5, 10, "\x1f", 6, 10},      // 31 down
      {24, 10, "\x1f", 24, 10},    // 31 does not scroll or reach row 25
      {25, 10, "\x1f", 25, 10},
      {5, 10, "x\x0b", 1, 1},  // 11 home
  };
  for (const Case& c : cases) {
    Screen s;
    s.locate(c.row, c.col);
    s.write(c.text);
    EXPECT_EQ(s.row(), c.want_row) << c.row << "," << c.col << " " << c.text;
    EXPECT_EQ(s.column(), c.want_col) << c.row << "," << c.col << " " << c.text;
  }
}

TEST(Screen, ControlCharactersLeaveNoGlyphAndBellAndClearAct) {
  Screen s;
  s.locate(5, 10);
  s.write(
      "ab\x1d"
      "c\x07");
  // Offset 9 is column 10. The step left put c over b in column 11, and the blank in column 12
  // shows that the bell left no glyph.
  EXPECT_EQ(row_text(s, 5).substr(9, 3), "ac ");
  EXPECT_EQ(s.bell_count(), 1);
  // Foreground 1 on background 2 is 2 * 16 + 1 = 0x21, the attribute expected after the clear.
  s.set_colours(1, 2);
  s.write("\x0czz");
  EXPECT_EQ(row_text(s, 5), padded(""));
  EXPECT_EQ(row_text(s, 1), padded("zz"));
  EXPECT_EQ(s.read_attr(25, 80), 0x21) << "cleared in the current colours";
}

TEST(Screen, LateWrap) {
  Screen s;
  s.locate(5, 1);
  s.write(std::string(80, 'x'));
  EXPECT_EQ(s.row(), 5);
  EXPECT_EQ(s.column(), 80) << "the cursor stays on column 80 with a wrap pending";
  EXPECT_TRUE(s.wrap_pending());
  s.line_end();
  EXPECT_EQ(s.row(), 6) << "a line end in that state moves down once only";
  EXPECT_EQ(s.column(), 1);

  s.locate(8, 79);
  // Fills columns 79 and 80. The pending wrap must outlive this call, since the next write() is
  // what moves to row 9.
  s.write("ab");
  s.write("c");  // the next printable character wraps first
  EXPECT_EQ(row_text(s, 8).substr(78), "ab");
  EXPECT_EQ(row_text(s, 9), padded("c"));
  EXPECT_EQ(s.column(), 2);

  s.locate(10, 80);
  s.write("d");
  // If the wrap were still pending, e would land in row 12, column 1.
  s.locate(11, 5);  // placing the cursor cancels the pending wrap
  s.write("e");
  EXPECT_EQ(row_text(s, 11), padded("    e"));
}

TEST(Screen, LeftAfterTheLastColumnStepsBackOntoTheLastCharacter) {
  // A framed row: the border character in column 80 is overwritten after a step back.
  Screen s;
  s.locate(3, 1);
  // After 80 dashes the cursor is still on column 80, so the left code only drops the pending wrap
  // and the bar replaces the last dash. A real step left would put the bar in column 79.
  s.write(std::string(80, '-') +
          "\x1d"
          "|");
  EXPECT_EQ(row_text(s, 3), std::string(79, '-') + "|");
  EXPECT_EQ(row_text(s, 4), padded(""));
}

TEST(Screen, LineEndOnRow24ScrollsRows1To24AndLeavesRow25) {
  Screen s;
  fill_rows(s);
  // Set after the rows are filled, so the attribute 0x1E (14 on 1) on row 24 can only come from
  // the scroll.
  s.set_colours(14, 1);
  s.locate(24, 5);
  s.line_end();
  EXPECT_EQ(row_text(s, 1), std::string(80, 'B'));
  EXPECT_EQ(row_text(s, 23), std::string(80, 'X'));
  EXPECT_EQ(row_text(s, 24), padded(""));
  EXPECT_EQ(s.read_attr(24, 1), 0x1E) << "row 24 blanked in the current colours";
  EXPECT_EQ(row_text(s, 25), padded(std::string(79, 'Y')));
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.column(), 1);
}

TEST(Screen, EightyCharactersOnRow24ThenALineEndScrollOnce) {
  Screen s;
  fill_rows(s);
  s.locate(24, 1);
  // The 80th z leaves a wrap pending and the line end uses it up, so there is one scroll: the W of
  // row 23 moves to row 22 and the z row to row 23. A second scroll would put the z row on row 22.
  s.write_line(std::string(80, 'z'));
  EXPECT_EQ(row_text(s, 22), std::string(80, 'W'));
  EXPECT_EQ(row_text(s, 23), std::string(80, 'z'));
  EXPECT_EQ(row_text(s, 24), padded(""));
}

TEST(Screen, Row25NeverScrolls) {
  Screen s;
  fill_rows(s);
  s.locate(25, 80);
  // Goes into the cell that fill_rows() left blank. The wrap is then pending, but nothing moves
  // until another character or a line end arrives.
  s.write("!");  // the bottom-right cell, with stay
  EXPECT_EQ(row_text(s, 1), std::string(80, 'A'));
  EXPECT_EQ(row_text(s, 25), std::string(79, 'Y') + "!");
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.column(), 80);

  s.locate(25, 1);
  s.write_line("end");  // a line end on row 25 stays on row 25
  EXPECT_EQ(row_text(s, 1), std::string(80, 'A'));
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.column(), 1);
}

TEST(Screen, SkipAndTabToColumn) {
  struct Case {
    int col;
    std::function<void(Screen&)> act;
    int want_row, want_col;
  };
  // From column 3, skip(84) writes 84 - 80 = 4 blanks and ends in column 7. From column 30,
  // tab_to(20) takes a line end and then writes 19 blanks. For tab_to(81) the target becomes
  // column 1, which column 3 is past, so the line end alone gets there.
  const Case cases[] = {
      {3, [](Screen& s) { s.skip(4); }, 5, 7},
      {3, [](Screen& s) { s.skip(84); }, 5, 7},  // modulo the line width
      {3, [](Screen& s) { s.skip(0); }, 5, 3},
      {3, [](Screen& s) { s.tab_to(20); }, 5, 20},
      {20, [](Screen& s) { s.tab_to(20); }, 5, 20},  // already there: nothing
      {30, [](Screen& s) { s.tab_to(20); }, 6, 20},  // past it: next line first
      {3, [](Screen& s) { s.tab_to(81); }, 6, 1},    // 81 is column 1 of the next line
  };
  for (const Case& c : cases) {
    Screen s;
    s.locate(5, 1);
    // One character fewer than the starting column leaves the cursor exactly on it.
    s.write(std::string(c.col - 1, 'x'));
    c.act(s);
    EXPECT_EQ(s.row(), c.want_row) << "from column " << c.col;
    EXPECT_EQ(s.column(), c.want_col) << "from column " << c.col;
  }
  Screen s;
  s.locate(2, 1);
  s.write("ab");
  // The cursor is in column 3 after ab, so three blanks are written and c lands in column 6.
  s.tab_to(6);
  s.write("c");
  EXPECT_EQ(row_text(s, 2), padded("ab   c"));
}

TEST(Screen, ColoursAndTheirRanges) {
  struct Case {
    int fore, back;
    uint8_t attr;  // shown foreground, background and blink
  };
  // The last case masks background 9 to 1, giving 0x10 | 0x0E = 0x1E.
  const Case cases[] = {
      {0, 15, 0x70},  // black on light grey
      {31, 4, 0xCF},  // blinking white on red
      {16, 0, 0x80},  // blinking black
      {7, 8, 0x07},   // background 8 shows as 0, never blinking
      {14, 9, 0x1E},
  };
  for (const Case& c : cases) {
    Screen s;
    s.set_colours(c.fore, c.back);
    s.write("x");
    EXPECT_EQ(s.read_attr(1, 1), c.attr) << c.fore << " on " << c.back;
  }
  Screen s;
  s.set_colours(2, 3);
  // Each colour is changed alone here: kKeep holds the foreground at 2, and leaving out the second
  // argument holds the background at 5.
  s.set_colours(kKeep, 5);
  EXPECT_EQ(s.fore(), 2);
  s.set_colours(4);
  EXPECT_EQ(s.back(), 5);
  expect_error5([&] { s.set_colours(32, 0); }, "foreground 32");
  // -2 is the first refused value below the range, because -1 is kKeep.
  expect_error5([&] { s.set_colours(-2, 0); }, "foreground -2");
  expect_error5([&] { s.set_colours(1, 16); }, "background 16");
}

TEST(Screen, ClearFillsThePageWrittenToAndHomesTheCursor) {
  Screen s;
  s.write("abc");
  s.set_colours(0, 7);
  s.locate(10, 10);
  s.clear();
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.column(), 1);
  for (int r = 1; r <= kRows; ++r) EXPECT_EQ(row_text(s, r), padded(""));
  // Row 25 is outside the scrolling area but must be cleared too; 7 * 16 + 0 is 0x70.
  EXPECT_EQ(s.read_attr(25, 80), 0x70);
}

TEST(Screen, CursorPlacementVisibilityAndShape) {
  Screen s;
  s.locate(25, 80, 1, 0, 7);
  EXPECT_EQ(s.cursor(), (Cursor{25, 80, true, 0, 7}));
  s.locate(3, kKeep, 0);
  EXPECT_EQ(s.cursor(), (Cursor{3, 80, false, 0, 7}));
  s.locate(kKeep, kKeep, kKeep, 7, 7);
  EXPECT_EQ(s.cursor(), (Cursor{3, 80, false, 7, 7}));
  expect_error5([&] { s.locate(26, 1); }, "row 26");
  expect_error5([&] { s.locate(0, 1); }, "row 0");
  expect_error5([&] { s.locate(1, 81); }, "column 81");
  expect_error5([&] { s.locate(1, 1, 2); }, "visibility 2");
  expect_error5([&] { s.locate(1, 1, 1, 8, 7); }, "scan line 8");
}

TEST(Screen, ReadCellAndPutCell) {
  Screen s;
  s.locate(4, 6);
  // These bytes are above 127, where a plain char may be negative; they must read back as 201 and
  // 205.
  s.write("\xC9\xCD");
  EXPECT_EQ(s.read_cell(4, 6), 201);
  EXPECT_EQ(s.read_cell(4, 7), 205);
  // write() would take code 13 as a line end. Column 8 below is where the two characters written
  // before left the cursor.
  s.put_cell(25, 80, 13);  // stored as it is, the cursor stays
  EXPECT_EQ(s.read_cell(25, 80), 13);
  EXPECT_EQ(s.row(), 4);
  EXPECT_EQ(s.column(), 8);
  expect_error5([&] { s.read_cell(0, 1); }, "read row 0");
  expect_error5([&] { s.read_cell(1, 81); }, "read column 81");
}

TEST(Screen, WriteGlyphsShowsControlCodes) {
  Screen s;
  s.locate(3, 79);
  // The explicit length is needed because the string holds a zero byte, which would otherwise end
  // it. The first two codes fill columns 79 and 80 of row 3, and the other four wrap to row 4.
  s.write_glyphs(std::string("\x07\x0C\x0D\x0A\x00\x1D", 6));
  EXPECT_EQ(s.bell_count(), 0);
  EXPECT_EQ(s.read_cell(3, 79), 7);
  EXPECT_EQ(s.read_cell(3, 80), 12);
  for (int col = 1; col <= 4; ++col) {
    EXPECT_EQ(s.read_cell(4, col), std::string("\x0D\x0A\x00\x1D", 4)[col - 1]) << col;
  }
  EXPECT_EQ(s.row(), 4);
  EXPECT_EQ(s.column(), 5);
}

TEST(Screen, PagesWrittenToShownAndCopied) {
  Screen s;
  s.write("zero");
  s.choose_pages(1, 0);
  // Both pages share one cursor, which "zero" left in column 5; the clear brings it home so that
  // "one" starts in column 1.
  s.clear();
  s.write("one");
  EXPECT_EQ(row_text(s, 1), padded("one")) << "read back from the page written to";
  EXPECT_EQ(s.page(0)[0][0].ch, 'z') << "page shown untouched";
  s.copy_page(1, 0);
  EXPECT_EQ(s.page(0)[0][0].ch, 'o');
  s.choose_pages(0, 1);
  EXPECT_EQ(s.written_page(), 0);
  EXPECT_EQ(s.shown_page(), 1);
  s.set_text_mode();
  EXPECT_EQ(s.written_page(), 0);
  EXPECT_EQ(s.shown_page(), 0);
}

TEST(Screen, WithoutASecondPagePageOneIsAnIllegalCall) {
  Screen s(false);
  expect_error5([&] { s.copy_page(0, 1); }, "copy to page 1");
  expect_error5([&] { s.copy_page(1, 0); }, "copy from page 1");
  expect_error5([&] { s.choose_pages(1, 0); }, "write page 1");
  expect_error5([&] { s.choose_pages(0, 1); }, "show page 1");
  // Page 0 remains valid on a screen without a second page, even as both source and target.
  s.copy_page(0, 0);
  s.choose_pages(0, 0);
  Screen two;
  expect_error5([&] { two.copy_page(0, 2); }, "page 2");
}

TEST(Screen, TextSinceClear) {
  Screen s;
  EXPECT_EQ(s.text_since_clear(), "");
  s.write("old");
  s.clear();
  EXPECT_EQ(s.text_since_clear(), "");
  s.locate(3, 1);
  s.write_line("Tallowaybook Terminated   ");
  s.locate(5, 2);
  s.write("x");
  // The three trailing blanks are gone, untouched row 4 gives the empty line between, and the
  // blank before x stays because only the ends of rows are trimmed.
  EXPECT_EQ(s.text_since_clear(), "Tallowaybook Terminated\n\n x\n");
  s.choose_pages(1, 0);
  s.clear();  // clearing the other page leaves the page shown as it is
  EXPECT_EQ(s.text_since_clear(), "Tallowaybook Terminated\n\n x\n");
}

}  // namespace
}  // namespace con
