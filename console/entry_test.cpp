/*
 * Runs the entry functions on a headless console: keys are queued first, then the entry call
 * consumes them, and the result, the screen rows and the cursor are compared. Steps given to
 * then() run between queued keys, which lets a test look at the screen in the middle of a line.
 * Cases in the tables each get a fresh console, so a redo count covers one case alone.
 */
#include "console/entry.h"

#include <gtest/gtest.h>

#include "console/error_of_testing.h"
#include "console/errors.h"
#include "console/headless_testing.h"

namespace con {
namespace {

// For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
// empty.
std::string trimmed(const std::string& row) {
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

// How many times "Redo from start" stands on the screen.
int redo_count(const HeadlessConsole& h) {
  int n = 0;
  for (int r = 1; r <= kRows; ++r) n += trimmed(h.row(r)) == "Redo from start";
  return n;
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A lone sign or point has no
// digits and costs a redo, but an empty line is 0 without one.
TEST(Entry, IntegerTargets) {
  const struct {
    const char* typed;
    int value;
    int redos;
  } cases[] = {
      {"7\r", 7, 0},       {"  7  \r", 7, 0},       {"\r", 0, 0},     {"12,5\r7\r", 7, 1},
      {"abc\r3\r", 3, 1},  {"5abc\r5\r", 5, 1},     {"-3\r", -3, 0},  {"1e2\r", 100, 0},
      {"2.5\r", 2, 0},     {"3.5\r", 4, 0},         {"8 5\r", 85, 0}, {"\"5\"\r1\r", 1, 1},
      {"+\r.\r2\r", 2, 2}, {"-32768\r", -32768, 0},
  };
  for (const auto& c : cases) {
    HeadlessConsole h{system_file_system()};
    h.keys.type(c.typed);
    EXPECT_EQ(entry_int(h.console, "N"), c.value) << c.typed;
    EXPECT_EQ(redo_count(h), c.redos) << c.typed;
  }
}

// Blanks are trimmed before the quotes are taken off, so those inside quotes survive.
TEST(Entry, TextTargets) {
  const struct {
    const char* typed;
    const char* value;
    int redos;
  } cases[] = {
      {"hello\r", "hello", 0},    {"  a b  \r", "a b", 0}, {"\r", "", 0},
      {"a,b\rc\r", "c", 1},       {"\"a,b\"\r", "a,b", 0}, {"\"  x \"\r", "  x ", 0},
      {"\"abc\" x\ry\r", "y", 1}, {"\"open\r", "open", 0}, {"F\r", "F", 0},
  };
  for (const auto& c : cases) {
    HeadlessConsole h{system_file_system()};
    h.keys.type(c.typed);
    EXPECT_EQ(entry_text(h.console, "T"), c.value) << c.typed;
    EXPECT_EQ(redo_count(h), c.redos) << c.typed;
  }
}

// The line is consumed before the overflow is raised, so each call starts at the next answer.
// 40000 is too large for 16 bits but fits a single; 1e39 exceeds both.
TEST(Entry, OverflowIsAnErrorNotARedo) {
  HeadlessConsole h{system_file_system()};
  h.keys.type("40000\r1e39\r40000\r");
  EXPECT_EQ(error_of([&] { entry_int(h.console, "N"); }), kOverflow);
  EXPECT_EQ(error_of([&] { entry_single(h.console, "S"); }), kOverflow);
  EXPECT_EQ(entry_single(h.console, "S"), 40000.0f);
  EXPECT_EQ(redo_count(h), 0);
}

TEST(Entry, PromptEchoAndRedoLayout) {
  HeadlessConsole h{system_file_system()};
  h.screen.locate(4, 1);
  h.keys.type("12,5")
      .then([&] {
        EXPECT_EQ(trimmed(h.row(4)), "Score? 12,5");
        EXPECT_TRUE(h.screen.cursor().visible);
        // "Score? " fills 7 columns and "12,5" four more, leaving the cursor in column 12.
        EXPECT_EQ(h.screen.column(), 12);
      })
      .type("\r7\r");
  EXPECT_EQ(entry_int(h.console, "Score"), 7);
  EXPECT_EQ(trimmed(h.row(5)), "Redo from start");
  EXPECT_EQ(trimmed(h.row(6)), "Score? 7");
  EXPECT_EQ(h.screen.row(), 7);
  EXPECT_EQ(h.screen.column(), 1);
  EXPECT_FALSE(h.screen.cursor().visible) << "visibility as it was before";
}

TEST(Entry, BackspaceAndIgnoredKeys) {
  HeadlessConsole h{system_file_system()};
  // The 2 is erased before the 3, and Up, Escape and Tab add nothing, which leaves 134.
  h.keys.press(kKeyBackspace).type("12").press(kKeyBackspace).type("3").press(kKeyUp);
  h.keys.type("\x1b\t4\r");
  EXPECT_EQ(entry_int(h.console, ""), 134);
  EXPECT_EQ(trimmed(h.row(1)), "? 134") << "Backspace on an empty line keeps the prompt";
}

TEST(Entry, BackspaceAcrossTheEndOfARow) {
  HeadlessConsole h{system_file_system()};
  // "? " ends at column 79: "a" goes into column 80 and "b" to the next row.
  h.keys.type("ab")
      .then([&] { EXPECT_EQ(h.row(2)[0], 'b'); })
      .press(kKeyBackspace)
      .press(kKeyBackspace)
      .then([&] {
        EXPECT_EQ(trimmed(h.row(2)), "");
        EXPECT_EQ(h.row(1).back(), ' ');
        EXPECT_EQ(h.screen.row(), 1);
        EXPECT_EQ(h.screen.column(), 80);
      })
      .type("c\r");
  // The prompt's 77 characters and "? " fill 79 columns. The second Backspace finds the cursor in
  // column 1 of row 2 and must step back to column 80 of row 1.
  EXPECT_EQ(entry_text(h.console, std::string(77, 'P')), "c");
  EXPECT_EQ(h.row(1).back(), 'c');
  EXPECT_EQ(h.screen.row(), 2) << "a full row and the line end take one row";
}

TEST(Entry, LineIsAtMost255Characters) {
  HeadlessConsole h{system_file_system()};
  h.screen.locate(1, 1);
  // The 256th x rings the bell and is dropped; Enter still ends the line.
  h.keys.type(std::string(256, 'x') + "\r");
  EXPECT_EQ(entry_text(h.console, ""), std::string(255, 'x'));
  EXPECT_EQ(h.screen.bell_count(), 1);
}

}  // namespace
}  // namespace con
