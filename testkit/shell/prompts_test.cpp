/*
 * Checks the row-24 prompts and the key waits on a headless console. Besides the text, the tests
 * count bells and waits and look at last_key, because those are what the callers of these helpers
 * depend on.
 */
#include "testkit/shell/prompts.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/colours.h"
#include "testkit/shell/testing.h"

namespace kestro {
namespace {

using testing::KestroTest;

class PromptTest : public KestroTest {
 protected:
  // Row 24 filled with a longer text in light magenta on black, the current colours set to 12
  // on 1 (a prompt must neither clear the row's tail nor change colours).
  void prepare_row_24() {
    h.screen.set_colours(13, 0);
    h.screen.locate(24, 1);
    h.screen.write(std::string(79, '#'));
    h.screen.set_colours(12, 1);
  }
};

// One helper with the text it should write. The waits flag says whether it reads a key itself,
// which decides when its row can be checked.
struct PromptCase {
  const char* name;
  std::function<void(Kestro&)> prompt;
  std::string text;
  bool waits;
};

// wait_key_main_menu is not in the list because it clears the screen before it returns, which
// would fail the colour checks at the end of the loop; a later test covers it.
TEST_F(PromptTest, EachHelperWritesItsTextOnRow24OverTheOldTail) {
  const std::vector<PromptCase> cases{
      {"prompt_esc_or_continue", prompt_esc_or_continue,
       "[ Press <Esc> to Go to Main Menu, Any Other Key to Continue ]", true},
      {"show_choice_hint", show_choice_hint, "[ Press Key of Your Choice ]", false},
      {"wait_key_continue", wait_key_continue, "[ Press Any Key to Continue ]", true},
      {"wait_key_redo", wait_key_redo, "[ Press Any Key to Re-do ]", true},
      {"show_ok_hint", show_ok_hint, "[ Press <Y> if This is OK, <N> if Not ]", false},
      {"ask_yes_no", ask_yes_no, "[ Press <Y> for Yes, <N> for No ]", true},
      {"show_start_over_hint", show_start_over_hint, "[ Enter <X> to Start Over ]", false},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    prepare_row_24();
    // The old tail must survive: "[ Press Any Key to Re-do ]" has 26 characters, so 53 of the 79
    // marks remain and the cursor stands at column 27.
    const std::string expected = c.text + std::string(79 - c.text.size(), '#');
    const bool home = c.text == "[ Enter <X> to Start Over ]";  // moves the cursor on
    auto check_row_24 = [&] {
      EXPECT_EQ(row(24), expected);
      EXPECT_EQ(h.screen.row(), home ? 1 : 24);
      EXPECT_EQ(h.screen.column(), home ? 1 : static_cast<int>(c.text.size()) + 1);
    };
    const int waits_before = h.keys.waits();
    // A helper that waits is checked from the script, while its prompt is still up. The y then
    // serves both as any key and as a valid answer for ask_yes_no.
    if (c.waits) h.keys.then(check_row_24).type("y");
    c.prompt(k);
    EXPECT_EQ(h.keys.waits() - waits_before, c.waits ? 1 : 0);
    if (!c.waits) check_row_24();
    // Column 1 has the current colours, 12 on 1, while column 79 keeps the 13 of the old text, so
    // the prompt coloured only the cells it wrote.
    EXPECT_EQ(h.fore_at(24, 1), con::kLightRed);
    EXPECT_EQ(h.back_at(24, 1), con::kBlue);
    EXPECT_EQ(h.fore_at(24, 79), con::kLightMagenta);
    EXPECT_EQ(h.screen.fore(), con::kLightRed);
    EXPECT_EQ(h.screen.back(), con::kBlue);
  }
}

TEST_F(PromptTest, EscGoesToTheMenuWithAClearedScreenOtherKeysContinue) {
  // Up stands for the extended keys, which must not be taken for Esc.
  for (const std::string& key : {con::kKeyEnter, std::string("a"), con::kKeyUp}) {
    h.screen.write("something");
    h.keys.press(key);
    prompt_esc_or_continue(k);
    EXPECT_EQ(k.last_key, key);
    EXPECT_EQ(row(1), "something");
  }
  h.keys.press(con::kKeyEsc);
  EXPECT_THROW(prompt_esc_or_continue(k), ToMainMenu);
  EXPECT_EQ(k.last_key, con::kKeyEsc);
  EXPECT_TRUE(blank_rows(1, 25));
}

TEST_F(PromptTest, AskYesNoBeepsUntilYOrN) {
  // Three x and one F1 are refused with a bell each, 4 in all, before n ends the wait.
  h.keys.type("xxx").press(con::kKeyF1).type("n");
  EXPECT_FALSE(ask_yes_no(k));
  EXPECT_EQ(bells(), 4);
  EXPECT_EQ(k.last_key, "n");
  EXPECT_TRUE(h.keys.script_empty());
}

TEST_F(PromptTest, WaitYesNoIsTrueForYInEitherCase) {
  struct Case {
    std::string key;
    bool yes;
  };
  for (const Case& c : {Case{"Y", true}, Case{"y", true}, Case{"N", false}, Case{"n", false}}) {
    h.keys.type("a").press(con::kKeyEnter).type(c.key);
    const long bells_before = bells();
    const int waits_before = h.keys.waits();
    EXPECT_EQ(wait_yes_no(k), c.yes) << c.key;
    EXPECT_EQ(k.last_key, c.key);
    // The a and Enter are refused, giving 2 bells, and the accepted key makes the third wait.
    EXPECT_EQ(bells() - bells_before, 2) << c.key;
    EXPECT_EQ(h.keys.waits() - waits_before, 3) << c.key;
    EXPECT_TRUE(blank_rows(1, 25)) << "it writes nothing";
  }
}

TEST_F(PromptTest, AnyKeyWaitsLeaveLastKeyAndMainMenuWaitClears) {
  // A marker that none of the scripted keys equals, so a pause that stored its key would show.
  k.last_key = "k";
  h.keys.type("a");
  wait_key_continue(k);
  h.keys.press(con::kKeyEsc);
  wait_key_redo(k);  // Esc is just a key here
  EXPECT_EQ(k.last_key, "k");
  h.keys.type("b");
  wait_key_main_menu(k);
  EXPECT_EQ(k.last_key, "k");
  EXPECT_TRUE(blank_rows(1, 25));
}

TEST_F(PromptTest, StartOverHintLeavesTheCursorHome) {
  // The cursor starts away from the corner, so finding it at row 1, column 1 proves that the
  // helper moved it.
  h.screen.locate(10, 10);
  show_start_over_hint(k);
  EXPECT_EQ(h.screen.row(), 1);
  EXPECT_EQ(h.screen.column(), 1);
}

TEST_F(PromptTest, WaitChoiceAcceptsOnlyItsKeys) {
  // The 3, Down and W each ring the bell; W is refused because only the characters passed in
  // count.
  h.keys.type("3").press(con::kKeyDown).type("W").type("2");
  EXPECT_EQ(wait_choice(k, "12"), "2");
  EXPECT_EQ(bells(), 3);
}

}  // namespace
}  // namespace kestro
