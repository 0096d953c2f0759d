/*
 * Feeds queued keys to edit_field on a headless console and compares the text, the ending key, the
 * cursor's column and the screen with what is expected. Most rules are rows of one table, run in
 * turn through the same console and gradebook. Separate tests look at the screen between keys, at
 * an interrupted wait and at blank_zero_chars alone. Keys must be queued before the call, which
 * returns only on a key that ends the field.
 */
#include "gradebook/sheet/field_editor.h"

#include <gtest/gtest.h>

#include <vector>

#include "gradebook/gradebook_testing.h"

namespace gb {
namespace {

using con::kKeyBackspace;
using con::kKeyDel;
using con::kKeyEnter;
using con::kKeyIns;
using con::kKeyLeft;
using con::kKeyRight;
using testing::row_span;

struct FieldEditorTest : ::testing::Test {
  FieldEditorTest() : g(h.console, files, testing::no_errors_expected()) {}
  // g is built from h.console and files, so both must stay declared before it.
  con::HeadlessConsole h{con::system_file_system()};
  con::Files files{con::system_file_system()};
  Gradebook g;
};

constexpr int kRow = 5;
// The field starts away from column 1, so a screen column and a position in the field differ:
// column 10 is position 1.
constexpr int kFirst = 10;

struct Case {
  const char* what;
  std::string text;
  int width;
  FieldKind kind;
  // The last key must be one that ends the field, and no earlier one may: the cases share one
  // console, so a key left over would go to the next case.
  std::vector<std::string> keys;
  std::string result;
  std::string ending_key;
  // One more than the width means past the last column: five characters typed into a field of 5
  // end at 6, which is screen column 10 + 6 - 1 = 15.
  int end_column;  // the cursor's column when the field ended, counted from the field's first
};

// The count is needed because a plain literal would end at its first zero character. It must stay
// above kCases, whose rows copy it while globals are set up in the order they are declared.
const std::string k0(5, '\0');

// clang-format off
const Case kCases[] = {
    {"zero characters come back as blanks", k0, 5, kNumberField, {kKeyEnter}, "     ", kKeyEnter, 1},
    {"text field upper-cases", "     ", 5, kTextField, {"a", "b", "c", kKeyEnter}, "ABC  ", kKeyEnter, 4},
    {"number field refuses letters", "     ", 5, kNumberField, {"a", "b", "c", kKeyEnter}, "     ", kKeyEnter, 1},
    {"file-name field upper-cases", "     ", 5, kFileNameField, {"a", "b", "c", kKeyEnter}, "ABC  ", kKeyEnter, 4},
    {"file-name field takes only digits and letters", "     ", 5, kFileNameField, {"a", "-", " ", "1", kKeyEnter}, "A1   ", kKeyEnter, 3},
    {"number field takes + - . / and digits", "     ", 5, kNumberField, {"+", "9", "-", ".", "/", kKeyEnter}, "+9-./", kKeyEnter, 6},
    {"quote, tilde, 127 and high codes never enter", "     ", 5, kTextField, {"\"", "~", "\x7F", "\xC8x", "\xE9", kKeyEnter}, "     ", kKeyEnter, 1},
    {"overtype replaces", "85   ", 5, kNumberField, {"9", kKeyEnter}, "95   ", kKeyEnter, 2},
    {"insert pushes right and drops the last", "8 5  ", 5, kNumberField, {kKeyRight, kKeyIns, "0", kKeyEnter}, "80 5 ", kKeyEnter, 3},
    {"Del pulls the rest left", "85   ", 5, kNumberField, {kKeyDel, kKeyEnter}, "5    ", kKeyEnter, 1},
    {"Backspace blanks the character before", "123  ", 5, kNumberField, {kKeyRight, kKeyRight, kKeyBackspace, kKeyEnter}, "1 3  ", kKeyEnter, 2},
    {"leading blanks go on finishing", "  85 ", 5, kNumberField, {kKeyEnter}, "85   ", kKeyEnter, 1},
    {"a text of the wrong length starts blank", "abc", 5, kTextField, {kKeyEnter}, "     ", kKeyEnter, 1},
    {"Right on the last column ends the field", "12345", 5, kNumberField, {kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight}, "12345", kKeyRight, 5},
    {"Left on the first column ends the field", "12345", 5, kNumberField, {kKeyLeft}, "12345", kKeyLeft, 1},
    {"typing past the last column is ignored, Backspace works there", "  ", 2, kNumberField, {"1", "2", "3", kKeyBackspace, kKeyEnter}, "1 ", kKeyEnter, 2},
    {"Right past the last column ends the field", "  ", 2, kNumberField, {"1", "2", kKeyRight}, "12", kKeyRight, 3},
    {"zero characters after typed text become blanks", k0, 5, kNumberField, {"8", kKeyEnter}, "8    ", kKeyEnter, 2},
    {"F3's character ends the field", "     ", 5, kTextField, {kCmdPrint}, "     ", kCmdPrint, 1},
    {"Tab ends the field", "     ", 5, kTextField, {"\t"}, "     ", "\t", 1},
    {"PgDn ends the field", "     ", 5, kTextField, {con::kKeyPgDn}, "     ", con::kKeyPgDn, 1},
    {"F10's character ends the field", "     ", 5, kTextField, {kCmdErase}, "     ", kCmdErase, 1},
    {"other extended keys are ignored", "     ", 5, kTextField, {con::kKeyF5, con::kKeyHome, "x", kKeyEnter}, "X    ", kKeyEnter, 2},
};
// clang-format on

TEST_F(FieldEditorTest, Cases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    for (const std::string& key : c.keys) h.keys.press(key);
    std::string text = c.text;
    std::string key;
    int column = kFirst;
    edit_field(g, column, kRow, c.width, text, key, c.kind);
    const std::string& expected = c.result;
    EXPECT_EQ(text, expected);
    EXPECT_EQ(key, c.ending_key);
    // Finishing moves the text but not the cursor: "  85 " becomes "85   " while the column stays
    // where the last key left it.
    EXPECT_EQ(column, kFirst + c.end_column - 1);
    // Only the field's own width is read, since a field of 2 leaves the columns after it as an
    // earlier case of 5 wrote them.
    EXPECT_EQ(row_span(h, kRow, kFirst, kFirst + c.width - 1), expected);
    EXPECT_FALSE(h.screen.cursor().visible);
  }
}

TEST_F(FieldEditorTest, ScreenShowsEveryChangeAndTheModeWord) {
  std::string text = "8 5  ";
  // Writing the mode word moves the cursor to row 25, so edit_field must put it back in the field
  // before each wait; the column check here depends on that.
  h.keys.press(kKeyRight).press(kKeyIns).then([&] {
    EXPECT_EQ(row_span(h, 25, 13, 16), "Isrt");
    EXPECT_EQ(h.screen.cursor().start, 0);  // block cursor in insert mode
    EXPECT_EQ(h.screen.cursor().col, kFirst + 1);
  });
  // edit_field does not draw the text when it starts. The whole field appears here because an
  // insertion rewrites all of it, whereas overtyping writes one character.
  h.keys.type("0").then([&] { EXPECT_EQ(row_span(h, kRow, kFirst, kFirst + 4), "80 5 "); });
  h.keys.press(kKeyIns).then([&] {
    EXPECT_EQ(row_span(h, 25, 13, 16), "Over");
    EXPECT_EQ(h.screen.cursor().start, 7);
    EXPECT_TRUE(h.screen.cursor().visible);
  });
  // The cursor is on the third character, the blank in "80 5 ". Del removes it, pulls the 5 left
  // and adds a blank at the end, in either mode.
  h.keys.press(kKeyDel).then([&] { EXPECT_EQ(row_span(h, kRow, kFirst, kFirst + 4), "805  "); });
  h.keys.press(kKeyEnter);
  std::string key;
  int column = kFirst;
  edit_field(g, column, kRow, 5, text, key, kNumberField);
  EXPECT_EQ(text, "805  ");
}

TEST_F(FieldEditorTest, AnInterruptLeavesTheFinishedTextBehind) {
  std::string text(5, '\0');
  // Right steps over the first zero character, so the text is zero, 1, 2, zero, zero when the
  // interrupt comes. Finishing drops the leading zero and blanks the others, which gives "12   "
  // although no ending key was read.
  h.keys.press(kKeyRight).type("12").interrupt();
  std::string key;
  int column = kFirst;
  EXPECT_THROW(edit_field(g, column, kRow, 5, text, key, kNumberField), con::Interrupted);
  EXPECT_EQ(text, "12   ");
}

TEST(BlankZeroChars, BlanksOnlyTheFirstNCharacters) {
  // The length 5 keeps the zero characters in the string. With n = 4 the zeros at positions 2 and
  // 4 become blanks and the fifth character stays zero.
  std::string text("A\0B\0\0", 5);
  blank_zero_chars(text, 4);
  EXPECT_EQ(text, std::string("A B \0", 5));
}

}  // namespace
}  // namespace gb
