/*
 * Types scripted answers at the numeric questions and checks both the returned number and the rows
 * left on the screen, which show how often a question was asked.
 */
#include "testkit/shell/numeric_entry.h"

#include <gtest/gtest.h>

#include "testkit/shell/prompts.h"
#include "testkit/shell/testing.h"

namespace kestro {
namespace {

using testing::KestroTest;

class NumericEntryTest : public KestroTest {};

TEST_F(NumericEntryTest, AnswersBeyondTheTargetAreAskedAgain) {
  h.keys.type("40000\r").then([&] {
    EXPECT_EQ(row(1), "Items? 40000");
    EXPECT_EQ(row(2), "Redo from start");
    EXPECT_EQ(row(3), "Items?");
  });
  // The first answer is one below the 16-bit range, the second is no number, and the third is the
  // lowest value that fits. Each refused answer takes two rows, so the accepted one lands on row
  // 7.
  h.keys.type("-32769\rabc\r-32768\r");
  EXPECT_EQ(ask_int(k, "Items"), -32768);
  EXPECT_EQ(row(4), "Redo from start");
  EXPECT_EQ(row(6), "Redo from start");  // letters: the console's own redo
  EXPECT_EQ(row(7), "Items? -32768");
  EXPECT_TRUE(h.keys.script_empty());
}

TEST_F(NumericEntryTest, SinglesBeyondTheirRangeAreAskedAgain) {
  // 1e39 is beyond the single-precision maximum of about 3.4e38; 12.5 is exact in binary, so it
  // can be compared with ==.
  h.keys.type("1e39\r12.5\r");
  EXPECT_EQ(ask_single(k, ""), 12.5f);
  EXPECT_EQ(row(2), "Redo from start");
  EXPECT_EQ(row(3), "? 12.5");
}

TEST(TextTest, AnswersThatBeginWithADigitPass) {
  for (const char* text : {"0", "9", "12", "5abc", "0.5", "9999999"}) {
    EXPECT_TRUE(passes_text_test(text)) << text;
  }
  // "\xB0" must fail as a code above ":", which holds because string_view compares characters as
  // unsigned.
  for (const char* text : {"", "/", ":", " 5", "-1", ".5", "+3", "abc", "\xB0"}) {
    EXPECT_FALSE(passes_text_test(text)) << text;
  }
}

TEST_F(NumericEntryTest, ChoicesPerItemAreAskedUntilTheyLieFrom2To7) {
  for (const char* choices : {"1", "8", "-2"}) {
    h.keys.type(std::string(choices) + "\r").then([&, choices] {
      EXPECT_EQ(row(1), "Number of Choices Per Item? " + std::string(choices));
      EXPECT_EQ(row(2), "");
      EXPECT_EQ(row(3), "Must be from 2 to 7.");
      EXPECT_EQ(row(24), "[ Press <Esc> to Go to Main Menu, Any Other Key to Continue ]");
    });
    // The space answers the pause, after which the question clears the screen and starts at row 1
    // again.
    h.keys.type(" ");
  }
  h.keys.type("7\r");
  EXPECT_EQ(ask_choices_per_item(k), 7);
  EXPECT_EQ(row(1), "Number of Choices Per Item? 7");
  EXPECT_TRUE(blank_rows(2, 25));
  EXPECT_TRUE(h.keys.script_empty());
}

TEST_F(NumericEntryTest, ChoicesPerItemCheckPassesTwoToSevenAtOnce) {
  for (int choices = 2; choices <= 7; ++choices) EXPECT_TRUE(check_choices_per_item(k, choices));
  // Accepted values return before any prompt, so no key is waited for.
  EXPECT_EQ(h.keys.waits(), 0);
  EXPECT_TRUE(blank_rows(1, 25));
  h.keys.press(con::kKeyEsc);
  EXPECT_THROW(check_choices_per_item(k, 0), ToMainMenu);
}

}  // namespace
}  // namespace kestro
