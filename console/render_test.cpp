#include "console/render.h"

#include <gtest/gtest.h>

namespace con {
namespace {

// A terminal that already shows `page` with `cursor` (as after a first frame).
TermState showing(const Page& page, const Cursor& cursor, ColourMode mode) {
  TermState term;
  render(term, page, cursor, mode);
  return term;
}

Cursor visible_at(int row, int col) {
  Cursor c;
  c.row = row;
  c.col = col;
  c.visible = true;
  return c;
}

TEST(Render, FirstFrameRepaintsAllAndSecondSendsNothing) {
  Page page{};
  page[24][79] = Cell{188, 0x1F};  // bottom-right corner
  TermState term;
  const std::string first = render(term, page, Cursor{}, ColourMode::kStandard);
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u) << "starts from a cleared screen";
  EXPECT_NE(first.find("\x1b[0;97;44m╝"), std::string::npos);
  EXPECT_NE(first.find("\x1b[?25l"), std::string::npos) << "hidden cursor";
  EXPECT_EQ(render(term, page, Cursor{}, ColourMode::kStandard), "");
  term.invalidate();
  EXPECT_EQ(render(term, page, Cursor{}, ColourMode::kStandard), first);
}

// Typing a character into a field changes one cell and moves the cursor; the terminal must
// get only that cell and (where the cursor does not follow by itself) one cursor move.
TEST(Render, TypingOneCharacterSendsOnlyThatCellAndTheCursorMove) {
  Page page{};
  TermState term = showing(page, visible_at(5, 10), ColourMode::kStandard);

  page[4][9].ch = 'a';  // typed at the cursor, cursor moves on: the terminal's does too
  EXPECT_EQ(render(term, page, visible_at(5, 11), ColourMode::kStandard), "a");

  page[4][10].ch = 'b';  // overtyped with the cursor staying on the cell
  EXPECT_EQ(render(term, page, visible_at(5, 11), ColourMode::kStandard), "b\x1b[5;11H");

  page[9][0].ch = 'c';  // a cell away from the cursor, cursor back to the field
  const std::string far = render(term, page, visible_at(5, 12), ColourMode::kStandard);
  EXPECT_EQ(far, "\x1b[10;1Hc\x1b[5;12H");
  EXPECT_LE(far.size(), 20u);
}

TEST(Render, MovesTheCursorOnlyAcrossGapsAndSendsColoursOnlyOnChange) {
  Page page{};
  TermState term = showing(page, Cursor{}, ColourMode::kStandard);
  for (int c = 0; c < 3; ++c) page[2][c] = Cell{'x', 0x1E};  // yellow on blue
  page[2][5] = Cell{'y', 0x1E};
  page[2][6] = Cell{'z', 0x4F};  // white on red
  EXPECT_EQ(render(term, page, Cursor{}, ColourMode::kStandard),
            "\x1b[3;1H\x1b[0;93;44mxxx\x1b[3;6Hy\x1b[0;97;41mz");
}

TEST(Render, LastColumnLeavesTheCursorPositionUnknown) {
  Page page{};
  TermState term = showing(page, Cursor{}, ColourMode::kStandard);
  page[0][79].ch = 'a';
  page[1][0].ch = 'b';
  EXPECT_EQ(render(term, page, Cursor{}, ColourMode::kStandard), "\x1b[1;80Ha\x1b[2;1Hb");
}

TEST(Render, ColourCodesForEveryMode) {
  struct Case {
    uint8_t attr;
    ColourMode mode;
    const char* codes;
  };
  const Case cases[] = {
      {0x70, ColourMode::kStandard, "\x1b[0;30;47m"},    // black on light grey
      {0xCF, ColourMode::kStandard, "\x1b[0;97;41;5m"},  // blinking white on red
      {0x16, ColourMode::kStandard, "\x1b[0;33;44m"},    // brown on blue
      {0x09, ColourMode::kStandard, "\x1b[0;94;40m"},    // light blue on black
      {0x70, ColourMode::kTrueColour, "\x1b[0;38;2;0;0;0;48;2;170;170;170m"},
      {0x36, ColourMode::kTrueColour, "\x1b[0;38;2;170;85;0;48;2;0;170;170m"},
      {0xCE, ColourMode::kTrueColour, "\x1b[0;38;2;255;255;85;48;2;170;0;0;5m"},
      {0x07, ColourMode::kMonochrome, "\x1b[0m"},
      {0x0F, ColourMode::kMonochrome, "\x1b[0;1m"},
      {0x70, ColourMode::kMonochrome, "\x1b[0;7m"},
      {0x8F, ColourMode::kMonochrome, "\x1b[0;1;5m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colour_codes(c.attr, c.mode), c.codes) << "attr " << int(c.attr);
  }
}

TEST(Render, GlyphsAreCodePage437InUtf8) {
  Page page{};
  TermState term = showing(page, Cursor{}, ColourMode::kStandard);
  const uint8_t codes[] = {0, 1, 7, 13, 27, 127, 176, 201, 205, 224, 255};
  for (int i = 0; i < 11; ++i) page[0][i].ch = codes[i];
  EXPECT_EQ(render(term, page, Cursor{}, ColourMode::kStandard), "\x1b[1;1H ☺•♪←⌂░╔═α\u00A0");
}

TEST(Render, CursorShapeAndVisibilityAreSentWhenTheyChange) {
  Page page{};
  TermState term;
  Cursor cursor = visible_at(3, 4);
  const std::string first = render(term, page, cursor, ColourMode::kStandard);
  EXPECT_NE(first.find("\x1b[3;4H\x1b[3 q\x1b[?25h"), std::string::npos) << "underline 7-7";
  cursor.start = 0;  // insert mode: a block
  EXPECT_EQ(render(term, page, cursor, ColourMode::kStandard), "\x1b[1 q");
  cursor.visible = false;
  EXPECT_EQ(render(term, page, cursor, ColourMode::kStandard), "\x1b[?25l");
  cursor.row = 9;  // a hidden cursor is not moved
  EXPECT_EQ(render(term, page, cursor, ColourMode::kStandard), "");
  cursor.visible = true;
  EXPECT_EQ(render(term, page, cursor, ColourMode::kStandard), "\x1b[9;4H\x1b[?25h");
}

TEST(Render, CursorStyleFromScanLines) {
  EXPECT_EQ(cursor_style(7, 7), 3);
  EXPECT_EQ(cursor_style(6, 7), 3);
  EXPECT_EQ(cursor_style(0, 7), 1);
  EXPECT_EQ(cursor_style(4, 7), 1);
}

}  // namespace
}  // namespace con
