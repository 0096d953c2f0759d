#include "testkit/shell/menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/colours.h"
#include "testkit/shell/testing.h"

namespace kestro {
namespace {

using testing::colour_row;
using testing::KestroTest;

// The title screen with the first menu inside its frame, rows 1 to 24.
const std::vector<std::string> kTitleRows{
    "╔══════════════════════════════════════════════════════════════════════════════╗",
    "║                                                                              ║",
    "║  ┌──────────────────────┬───────────────────────────┬─────────────────────┐  ║",
    "║  │ ░░░░░░░░░░░░░░░░░░░░ │                 tm        │ ░░░░░░░░░░░░░░░░░░░ │  ║",
    "║  │ ░░░░░░░░░░░░░░░░░░░░ │  <<<     KESTRO!     >>>  │ ░░░░░░░░░░░░░░░░░░░ │  ║",
    "║  │ ░░░░░░░░░░░░░░░░░░░░ │                           │ ░░░░░░░░░░░░░░░░░░░ │  ║",
    "║  │ ░░░░░░░░░░░░░░░░░░░░ ├───────────────────────────┤ ░░░░░░░░░░░░░░░░░░░ │  ║",
    "║  │ ░░░░░░░░░░░░░░░░░░░░ │        Version 3.3        │ ░░░░░░░░░░░░░░░░░░░ │  ║",
    "║  │ ░░░░░░░░░░░░░░░░░░░░ ├───────────────────────────┤ ░░░░░░░░░░░░░░░░░░░ │  ║",
    "║  │ ░░░░░░░░░░░░░░░░░░░░ │                           │ ░░░░░░░░░░░░░░░░░░░ │  ║",
    "║  │ ░░░░░░░░░░░░░░░░░░░░ │                           │ ░░░░░░░░░░░░░░░░░░░ │  ║",
    "║  │ ░░░░░░░░░░░░░░░░░░░░ │                           │ ░░░░░░░░░░░░░░░░░░░ │  ║",
    "║  └──────────────────────┴───────────────────────────┴─────────────────────┘  ║",
    "║                                                                              ║",
    "║                                ◄ MAIN MENU ►                                 ║",
    "║                                                                              ║",
    "║      Easy Grading Table                     View or Change Grade Ranges      ║",
    "║      Statistics and Score Distribution      Notes and Instructions           ║",
    "║      Random Item and Choice Selectors       Final Score to Pass Course       ║",
    "║      Difficulty and Discriminability        Quit and Exit to DOS             ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "╚════════════════════════[ Press Letter of Your Choice ]═══════════════════════╝",
};
// The colours of the same cells, one character per cell as colour_row gives them: 'W' is bright
// white and '.' light grey. In rows 17 to 20 the W stands under the first letter of each item, in
// columns 8 and 47.
const std::vector<std::string> kTitleColours{
    "................................................................................",
    "................................................................................",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...",
    "...kkggggggggggggggggggggkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkgggggggggggggggggggkk...",
    "...kkggggggggggggggggggggkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkgggggggggggggggggggkk...",
    "...kkggggggggggggggggggggkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkgggggggggggggggggggkk...",
    "...kkggggggggggggggggggggkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkgggggggggggggggggggkk...",
    "...kkggggggggggggggggggggkkkvvvvvvvvvvvvvvvvvvvvvvvvvkkkgggggggggggggggggggkk...",
    "...kkggggggggggggggggggggkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkgggggggggggggggggggkk...",
    "...kkggggggggggggggggggggkkk.........................kkkgggggggggggggggggggkk...",
    "...kkggggggggggggggggggggkkk.........................kkkgggggggggggggggggggkk...",
    "...kkggggggggggggggggggggkkk.........................kkkgggggggggggggggggggkk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...",
    "................................................................................",
    "................................................................................",
    "................................................................................",
    ".......W......................................W.................................",
    ".......W......................................W.................................",
    ".......W......................................W.................................",
    ".......W......................................W.................................",
    "................................................................................",
    "................................................................................",
    "................................................................................",
    "................................................................................",
};

// The menu after any function, rows 1 to 12 of a cleared screen.
const std::vector<std::string> kFullMenuRows{
    "                                 ◄ MAIN MENU ►",
    "",
    "       Easy Grading Table                     View or Change Grade Ranges",
    "",
    "       Statistics and Score Distribution      Notes and Instructions",
    "",
    "       Random Item and Choice Selectors       Final Score to Pass Course",
    "",
    "       Difficulty and Discriminability        Quit and Exit to DOS",
    "",
    "",
    "                         [ Press Letter of Your Choice ]",
};

// Which test function ran, and how often.
std::string g_ran;

// Clears the screen before returning, as the menu draws on rows 1 to 12 of whatever is there.
void ran_e(Kestro& k) {
  g_ran += 'E';
  k.screen.clear();
}
void ran_s(Kestro& k) {
  g_ran += 'S';
  k.screen.clear();
}
// Writes 'V' on entry and 'v' only if the prompt returns, so g_ran shows whether Esc cut the
// function short. The text "leftover" must be gone when the menu appears, which proves that Esc
// cleared the screen.
void ran_v(Kestro& k) {
  g_ran += 'V';
  k.screen.write("leftover");
  prompt_esc_or_continue(k);  // Esc goes to the menu from here
  g_ran += "v";
}
// Sets bright white before leaving with kKeepColours, so the menu heading shows whether the
// colours were kept or put back to light grey. The clearing comes first because ToMainMenu
// requires a cleared screen.
void ran_n(Kestro& k) {
  g_ran += 'N';
  k.screen.set_colours(15, 0);
  k.screen.clear();
  go_to_main_menu(MenuEntry::kKeepColours);
}

// D, R and F are left out: letters with no function.
const std::vector<MenuLetter> kLetters{{'E', ran_e}, {'S', ran_s}, {'V', ran_v}, {'N', ran_n}};

class MenuTest : public KestroTest {
 protected:
  // g_ran outlives a test, while the fixture is built anew for each one, so emptying it here keeps
  // runs from adding up.
  MenuTest() { g_ran.clear(); }

  // Start-up as the program does it, then the menu loop; true when it ended through Quit.
  bool run() {
    try {
      draw_title_screen(k);
      // Makes the first menu go inside the title frame on rows 15 to 24; main_menu sets it to
      // false, so later menus use rows 1 to 12.
      k.first_menu = kTrue;
      main_menu_loop(k, kLetters);
      return true;
    } catch (const con::ScriptEnded&) {
      // The menu was still waiting for a key when the script ended, which is how the tests without
      // a Q finish.
      return false;
    }
  }

  // Expects the menu as it looks after a function. Rows 13 to 25 must be blank, so remains of the
  // title frame or of the function's own output fail here.
  void expect_full_menu() {
    for (int r = 1; r <= 12; ++r) EXPECT_EQ(row(r), kFullMenuRows[r - 1]) << "row " << r;
    EXPECT_TRUE(blank_rows(13, 25));
    // Letters in bright white, the rest of each item in light grey.
    EXPECT_EQ(colour_row(h, 3).substr(7, 18), "W" + std::string(17, '.'));
    // "Quit and Exit to DOS" begins at offset 46 and has 20 characters: one bright letter and 19
    // in light grey.
    EXPECT_EQ(colour_row(h, 9).substr(46, 20), "W" + std::string(19, '.'));
  }
};

TEST_F(MenuTest, TitleScreenWithTheFirstMenuCellForCell) {
  // Runs at the menu's first wait, when title and menu are both complete but no key has been read.
  h.keys.then([&] {
    for (int r = 1; r <= 24; ++r) {
      EXPECT_EQ(h.row(r), kTitleRows[r - 1]) << "row " << r;
      EXPECT_EQ(colour_row(h, r), kTitleColours[r - 1]) << "row " << r;
    }
    EXPECT_TRUE(blank_rows(25, 25));
    // The flag is already down while the first menu waits, not only after a letter was chosen.
    EXPECT_EQ(k.first_menu, kFalse);
    // The hint leaves bright white on black as the current colours.
    EXPECT_EQ(h.screen.fore(), con::kBrightWhite);
    EXPECT_EQ(h.screen.back(), con::kBlack);
  });
  EXPECT_FALSE(run());
}

TEST_F(MenuTest, OtherKeysBeepAndChangeNothing) {
  // Filled by the first callback and compared by the second, so it has to live outside both of
  // them.
  con::Page before;
  h.keys.then([&] { before = h.screen.page(0); })
      .type("x")
      .press(con::kKeyF1)
      .press(con::kKeyUp)
      .type("d")  // a letter with no function
      .then([&] {
        // One bell each for x, F1, Up and d; the extended keys count like ordinary ones.
        EXPECT_EQ(bells(), 4);
        EXPECT_TRUE(h.screen.page(0) == before);
        EXPECT_EQ(g_ran, "");
      });
  EXPECT_FALSE(run());
}

TEST_F(MenuTest, LettersInBothCasesReachTheirFunctionsAndTheMenuComesBackFullScreen) {
  h.keys.type("e").then([&] { expect_full_menu(); }).type("E").type("s").then([&] {
    expect_full_menu();
  });
  EXPECT_FALSE(run());
  // One E for each case of the letter, then S: every key press ran its function exactly once.
  EXPECT_EQ(g_ran, "EES");
}

TEST_F(MenuTest, EscAtAPauseLeavesTheFunctionForAClearedMenu) {
  h.keys.type("v").then([&] { EXPECT_EQ(row(24).substr(0, 20), "[ Press <Esc> to Go "); });
  h.keys.press(con::kKeyEsc).then([&] {
    expect_full_menu();
    // Offset 33 is the first cell of the heading. It would be 'W' if the colours had been kept, as
    // in the test of the second entry.
    EXPECT_EQ(colour_row(h, 1)[33], '.');  // ordinary entry: light grey heading
  });
  EXPECT_FALSE(run());
  // No 'v' follows, so the exception left ran_v at the prompt.
  EXPECT_EQ(g_ran, "V");
}

TEST_F(MenuTest, SecondEntryDrawsTheHeadingInTheCurrentColours) {
  h.keys.type("n").then([&] {
    EXPECT_EQ(row(1), kFullMenuRows[0]);
    // The heading is 13 cells wide, arrows included, and all of it takes the bright white left by
    // ran_n.
    EXPECT_EQ(colour_row(h, 1).substr(33, 13), std::string(13, 'W'));
    // The items keep their own colours on this entry too: a bright first letter, then light grey.
    EXPECT_EQ(colour_row(h, 3).substr(7, 2), "W.");
  });
  EXPECT_FALSE(run());
}

TEST_F(MenuTest, QuitInEitherCaseClearsTheScreen) {
  for (const char* key : {"q", "Q"}) {
    // Quit ends the loop, so each key gets its own console and state, with no screen or script
    // carried over.
    con::HeadlessConsole console{con::system_file_system()};
    Kestro state(console.console);
    // The "s" comes first so that Quit is tried on the full-screen menu rather than inside the
    // title frame.
    console.keys.type("s").type(key);
    draw_title_screen(state);
    state.first_menu = kTrue;
    main_menu_loop(state, kLetters);  // returns: no ScriptEnded
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(testing::trimmed_row(console, r), "") << key;
  }
}

// Every way back to the menu unwinds the function: a long session keeps the stack flat.
const void* g_frame = nullptr;
int g_rounds = 0;
// Compares the address of its own stack frame with that of the first round. If a way back to the
// menu called the menu again instead of unwinding, the address would move with each round.
void record_frame(Kestro& k) {
  const void* here = __builtin_frame_address(0);
  if (g_frame == nullptr) g_frame = here;
  EXPECT_EQ(here, g_frame) << "round " << g_rounds;
  ++g_rounds;
  k.screen.clear();
  // Even rounds leave by exception and odd ones by returning, so 2000 rounds test each way 1000
  // times.
  if (g_rounds % 2 == 0) go_to_main_menu();
}

TEST_F(MenuTest, ManyRoundTripsDoNotDeepenTheStack) {
  const std::vector<MenuLetter> letters{{'E', record_frame}};
  for (int i = 0; i < 2000; ++i) h.keys.type("e");
  // The final q lets main_menu_loop return by itself; without it con::ScriptEnded would escape
  // from the test.
  h.keys.type("q");
  main_menu_loop(k, letters);
  EXPECT_EQ(g_rounds, 2000);
}

TEST_F(MenuTest, InterruptEndsTheSessionAsQuitDoes) {
  // The interrupt comes up at the menu's wait after ran_s, so a drawn menu is on the screen that
  // has to be cleared.
  h.keys.type("s").interrupt();
  // run_session must clear the screen and still pass con::Interrupted on, so the exception and the
  // blank rows are both checked.
  EXPECT_THROW(run_session(k,
                           [&] {
                             draw_title_screen(k);
                             k.first_menu = kTrue;
                             main_menu_loop(k, kLetters);
                           }),
               con::Interrupted);
  EXPECT_TRUE(blank_rows(1, 25));
}

}  // namespace
}  // namespace kestro
