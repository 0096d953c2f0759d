/*
 * Plays the item-analysis dialogue with scripted keys on a headless console and compares its
 * screens with the expected text, colours and bell counts. Each test first queues keys and checks
 * in one script; nothing happens until run_module starts the dialogue, which then meets each check
 * after the keys queued before it. Because the script is a single sequence, one key too many or
 * too few shifts everything behind it. The checks hold references to the test's locals, so these
 * must live until run_module returns, and its result tells how the dialogue ended.
 */
#include "testkit/itemanalysis/item_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/colours.h"
#include "console/keys.h"
#include "testkit/shell/prompts.h"
#include "testkit/shell/testing.h"

namespace kestro {
namespace {

using testing::KestroTest;
using testing::trimmed_row;

// These two lines of row 24 tell which way out a screen offers: Esc as a single key at the first,
// the answer F closed by Enter at the second.
const std::string kEscPrompt = "[ Press <Esc> to Go to Main Menu, Any Other Key to Continue ]";
const std::string kFinishHint = "[ Enter <F> if Finished (or to Go to Main Menu) ]";

// rule_line as the screen shows it: 79 horizontal lines.
std::string rule_row() {
  // The line character takes several bytes in UTF-8, so it is appended as a string;
  // std::string(79, c) repeats a single char and could not build this row.
  std::string out;
  for (int i = 0; i < 79; ++i) out += "─";
  return out;
}

using End = testing::Ended;

// The result separates three endings the tests rely on: kReturned after F, kToMainMenu after Esc
// at a press-Esc line, and kScriptEnded when the keys run out while the dialogue still waits for
// one.
End run_module(Kestro& k) {
  return testing::run_function(run_item_analysis, k);
}

// Rows first.. of the screen, trailing blanks removed.
std::vector<std::string> rows(const con::HeadlessConsole& h, int first, int count) {
  // Rows count from 1, as on the screen, so rows(h, 4, 9) covers rows 4 to 12.
  std::vector<std::string> out;
  for (int r = first; r < first + count; ++r) out.push_back(trimmed_row(h, r));
  return out;
}

// The answers that lead to the first data-entry screen with every item of `choices` choices:
// the total, the group-size key(s), a key at the information screen, Y and the choices.
void start(con::ScriptBackend& keys, const std::string& total, const std::string& group_keys,
           const std::string& choices) {
  // The group-size choice is a single key without Enter, while the total and the choices are
  // entries that need one. The blank only leaves the information screen; without it the Y would be
  // used up there and the choices would arrive one question too early.
  keys.type(total + "\r").type(group_keys).type(" ").type("Y").type(choices + "\r");
}

// Use this only for counts that pass the checks up to the last one. The dialogue checks after each
// entry, so a count refused earlier would leave the remaining keys to the re-do screen.
void type_counts(con::ScriptBackend& keys, const std::string& total, const std::string& upper,
                 const std::string& lower) {
  keys.type(total + "\r" + upper + "\r" + lower + "\r");
}

class ItemAnalysisTest : public KestroTest {
 protected:
  // Both colours must match; a cell where only one of them has changed counts as not highlighted.
  bool highlighted(int r, int c) const { return h.fore_at(r, c) == 14 && h.back_at(r, c) == 4; }
};

// Follows one item from the title to the analysis and on to item 2, so the later tests can look at
// single screens only. Its numbers are 30 tests in groups of 27 %, 4 choices, and 18, 7 and 2
// right answers.
TEST_F(ItemAnalysisTest, TheWorkedExampleThroughEveryScreen) {
  h.keys.then([&] {
    EXPECT_EQ(row(1), "          --- Difficulty and Discriminability Indices ---");
    EXPECT_EQ(h.fore_at(1, 10), con::kBlack);
    EXPECT_EQ(h.back_at(1, 10), con::kLightGrey);
    EXPECT_EQ(row(4), "What is the Total Number of Tests You Wish to Process?");
  });
  h.keys.type("30\r").then([&] {
    EXPECT_EQ(rows(h, 1, 5),
              (std::vector<std::string>{
                  "Divide the ordered stack of tests into 3 groups.  The middle group",
                  "is disregarded.",
                  "",
                  "Select the group size (percentage of total tests) for EACH of the",
                  "upper and lower groups:",
              }));
    EXPECT_EQ(row(8), std::string(21, ' ') + "<1>  33 %");
    EXPECT_EQ(row(14), std::string(21, ' ') + "<4>  50 %");
    EXPECT_EQ(row(16), std::string(21, ' ') + "<5>  Some other size");
    EXPECT_EQ(row(24), "[ Press Key of Your Choice ]");
  });
  // The refused x rings the bell and leaves the choice open for the 2. The group size is then 30 *
  // 27 / 100 = 8.1, cut to 8.
  h.keys.type("x2").then([&] {
    EXPECT_EQ(bells(), 1);  // x is no choice
    EXPECT_EQ(row(1), "Just for Your Information....");
    EXPECT_EQ(row(4), "        Total Number of Tests      :  30");
    EXPECT_EQ(row(7), "        Group Size Selected        :  27 %");
    EXPECT_EQ(row(10), "        Number of Tests in Each of");
    EXPECT_EQ(row(11), "        the Upper and Lower Groups :  8");
    EXPECT_EQ(h.back_at(11, 39), con::kLightGrey);  // the group size in black on light grey
    EXPECT_EQ(h.back_at(11, 37), con::kBlack);
    EXPECT_EQ(row(24), kEscPrompt);
  });
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1), "Do ALL of the items on your exam have the SAME number of choices?");
    EXPECT_EQ(row(24), "[ Press <Y> for Yes, <N> for No ]");
  });
  h.keys.type("y").then([&] { EXPECT_EQ(row(1), "Number of Choices Per Item?"); });
  h.keys.type("4\r").then([&] {
    // The heading has 25 characters and 44 blanks follow, so the choices start at column 70; the
    // item number stands at column 25, the cell whose background is checked next.
    EXPECT_EQ(row(1), "Data Entry For Item #   1" + std::string(44, ' ') + " 4 Choices");
    EXPECT_EQ(h.back_at(1, 25), con::kLightGrey);
    EXPECT_EQ(row(2), rule_row());
    EXPECT_EQ(h.fore_at(2, 1), con::kLightMagenta);
    EXPECT_EQ(row(4), "Type in Data as Each Entry is Highlighted:");
    EXPECT_EQ(row(6), "  TOTAL Number of Students in All 3 Groups Answering Item Correctly?");
    EXPECT_EQ(row(8), "  Number of Students in UPPER GROUP Answering Item Correctly");
    EXPECT_EQ(row(10), "  Number of Students in LOWER GROUP Answering Item Correctly");
    EXPECT_TRUE(highlighted(6, 3));
    EXPECT_FALSE(highlighted(8, 3));
    EXPECT_EQ(row(14), std::string(19, ' ') + "[ Total Tests    :  30 ]");
    EXPECT_EQ(row(16), std::string(19, ' ') + "[ Group Size     :  27 % ]");
    EXPECT_EQ(row(18), std::string(19, ' ') + "[ Tests in Group :  8 ]");
    EXPECT_EQ(row(24), kFinishHint);
  });
  // The question mark is written only when an entry's turn comes, which is why row 8 had none on
  // the screen before. The finish hint is gone as well: F is offered at the first count, not at
  // the later ones.
  h.keys.type("18\r").then([&] {
    EXPECT_EQ(row(6), "  TOTAL Number of Students in All 3 Groups Answering Item Correctly? 18");
    EXPECT_EQ(row(8), "  Number of Students in UPPER GROUP Answering Item Correctly?");
    EXPECT_EQ(h.screen.column(), 63);  // "? " at column 61
    EXPECT_FALSE(highlighted(6, 3));
    EXPECT_TRUE(highlighted(8, 3));
    EXPECT_EQ(row(24), "");
  });
  h.keys.type("7\r").then([&] {
    EXPECT_FALSE(highlighted(8, 3));
    EXPECT_TRUE(highlighted(10, 3));
    EXPECT_EQ(row(10), "  Number of Students in LOWER GROUP Answering Item Correctly?");
  });
  // 18 of 30 is 60 % right and 40 % wrong, so the corrected index is 60 - 40 / 3 = 46.67, shown as
  // 47. The groups give (7 - 2) / 8 = 0.625, shown as 0.63 and well above the 0.40 for Excellent.
  h.keys.type("2\r").then([&] {
    // This heading is two characters shorter than the data-entry one, so 46 blanks instead of 44
    // keep the choices at column 70.
    EXPECT_EQ(row(1), "Analysis For Item #   1" + std::string(46, ' ') + " 4 Choices");
    EXPECT_EQ(rows(h, 4, 9), (std::vector<std::string>{
                                 "Corrected Difficulty Index:  47",
                                 "",
                                 "Suggested Satisfactory Range for Item of 4 Choices:  35 - 85",
                                 "",
                                 rule_row(),
                                 "",
                                 "Discriminability Index:  0.63",
                                 "",
                                 "Suggested Evaluation:  Excellent Discriminating Power",
                             }));
    EXPECT_EQ(h.fore_at(8, 1), con::kLightGreen);  // the rule between the indices in light green
    EXPECT_EQ(row(24), kEscPrompt);
  });
  // The next item of the same choices starts at its data-entry screen; F leaves.
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1), "Data Entry For Item #   2" + std::string(44, ' ') + " 4 Choices");
  });
  // Lower-case f works like F, and the module returns with the screen cleared.
  h.keys.type("f\r");
  EXPECT_EQ(run_module(k), End::kReturned);
  EXPECT_TRUE(blank_rows(1, 25));
}

// One item analysed with the given answers on a fresh console: the analysis screen's rows 4,
// 6, 10 and 12.
struct AnalysisCase {
  const char* total;
  const char* group_keys;
  const char* choices;
  const char* right;
  const char* upper;
  const char* lower;
  // A case may list fewer than four rows; the loop below compares only those given, from row 4 on.
  std::vector<std::string> rows;  // rows 4, 6, 10, 12
};

TEST(ItemAnalysis, AnalysisScreensForThresholdsAndEdgeItems) {
  // Group key 4 means 50 %, so 10, 200 and 40 tests give groups of 5, 100 and 20. In the second
  // case 19 of 200 is 9.5 % right, and 9.5 - 90.5 / 2 = -35.75 shows as -36. The number fills four
  // places, so -100 leaves no blank after the colon.
  const AnalysisCase cases[] = {
      // 2/5, 19/100 and 3/20 lie exactly on the thresholds.
      {"10",
       "4",
       "4",
       "2",
       "2",
       "0",
       {"Corrected Difficulty Index:  -7",
        "Suggested Satisfactory Range for Item of 4 Choices:  35 - 85",
        "Discriminability Index:  0.40", "Suggested Evaluation:  Excellent Discriminating Power"}},
      {"200",
       "4",
       "3",
       "19",
       "19",
       "0",
       {"Corrected Difficulty Index: -36",
        "Suggested Satisfactory Range for Item of 3 Choices:  45 - 90",
        "Discriminability Index:  0.19",
        "Suggested Evaluation:  Satisfactory Discriminating Power"}},
      {"40",
       "4",
       "7",
       "3",
       "3",
       "0",
       {"Corrected Difficulty Index:  -8",
        "Suggested Satisfactory Range for Item of 7 Choices:  35 - 85",
        "Discriminability Index:  0.15", "Suggested Evaluation:  Acceptable Discriminating Power"}},
      // Everybody right: both groups full, index 100 and zero power.
      {"10",
       "4",
       "4",
       "10",
       "5",
       "5",
       {"Corrected Difficulty Index: 100",
        "Suggested Satisfactory Range for Item of 4 Choices:  35 - 85",
        "Discriminability Index:  0.00",
        "Suggested Evaluation:  Zero Discriminating Power -- Reject Item"}},
      // Nobody right: -100 / (choices - 1).
      {"10",
       "4",
       "2",
       "0",
       "0",
       "0",
       {"Corrected Difficulty Index:-100",
        "Suggested Satisfactory Range for Item of 2 Choices:  60 - 95",
        "Discriminability Index:  0.00",
        "Suggested Evaluation:  Zero Discriminating Power -- Reject Item"}},
      {"10", "4", "4", "0", "0", "0", {"Corrected Difficulty Index: -33"}},
      {"30",
       "2",
       "4",
       "18",
       "2",
       "7",
       {"Corrected Difficulty Index:  47",
        "Suggested Satisfactory Range for Item of 4 Choices:  35 - 85",
        "Discriminability Index: -0.63",
        "Suggested Evaluation:  Negative Discriminating Power -- Reject Item"}},
  };
  for (const AnalysisCase& c : cases) {
    SCOPED_TRACE(std::string(c.right) + "/" + c.upper + "/" + c.lower + " of " + c.total);
    con::TempDir dir;
    con::HeadlessConsole h{con::system_file_system()};
    Kestro k(h.console);
    start(h.keys, c.total, c.group_keys, c.choices);
    type_counts(h.keys, c.right, c.upper, c.lower);
    h.keys.then([&] {
      EXPECT_EQ(trimmed_row(h, 1).substr(0, 23), "Analysis For Item #   1");
      const int at[] = {4, 6, 10, 12};
      for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(trimmed_row(h, at[i]), c.rows[i]);
    });
    // No key follows the last check, so the run stops where the analysis screen waits.
    EXPECT_EQ(run_module(k), End::kScriptEnded);
  }
}

// A refused item: the counts typed up to the failing check and the re-do screen's rows.
struct RedoCase {
  const char* name;
  std::string keys;
  std::vector<std::string> rows;
};

TEST_F(ItemAnalysisTest, EachCheckShowsItsRedoScreenAndTheItemIsAskedAgain) {
  const std::string over_total =
      "You tried to enter number exceeding TOTAL # of students getting item right!";
  // Each case passes the checks numbered before its own, so its message can only come from that
  // one. With 18 right, an upper count of 9 is within the total but above the group of 8; with 10
  // right, 6 and 5 each fit the group but add up to 11. The 99999 must be echoed as typed and
  // refused like 31, not wrapped into a smaller number.
  const RedoCase cases[] = {
      {"1: more right than tests",
       "31\r",
       {"Can't have more students right than tests!", "", "Total students right = 31", "",
        "Tests = 30", "", "Re-do."}},
      {"1: beyond the 16-bit range",
       "99999\r",
       {"Can't have more students right than tests!", "", "Total students right = 99999", "",
        "Tests = 30", "", "Re-do."}},
      {"2: upper above total right",
       "5\r6\r",
       {over_total, "", "Total students right = 5", "", "Upper = 6", "", "Re-do."}},
      {"3: upper above group size",
       "18\r9\r",
       {"Can't have more people ( 9 ) than tests in group ( 8 )!", "", "Re-do."}},
      {"4: lower above total right",
       "5\r2\r6\r",
       {over_total, "", "Total students right = 5", "", "Lower = 6", "", "Re-do."}},
      {"5: lower above group size",
       "20\r8\r9\r",
       {"Can't have more people ( 9 ) than tests in group ( 8 )!", "", "Re-do."}},
      {"6: upper and lower above total right",
       "10\r6\r5\r",
       {"The number right in upper and lower groups exceeds the number right", "in all 3 groups!",
        "", "Upper = 6", "", "Lower = 5", "", "Re-do."}},
      {"7: all right but a group not full",
       "30\r8\r7\r",
       {"If all students got this item right, then 100% of each group must also be right!", "",
        "Re-do."}},
  };
  // 30 tests at 27 %: groups of 8.
  start(h.keys, "30", "2", "4");
  // Declared outside the loop because the checks that write and read it run only later, inside
  // run_module.
  long bells_before = 0;
  for (const RedoCase& c : cases) {
    // Takes the count just before the case's keys, so exactly one bell per refusal is required
    // whatever rang earlier.
    h.keys.then([&] { bells_before = bells(); });
    h.keys.type(c.keys).then([&] {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(bells(), bells_before + 1);
      EXPECT_EQ(rows(h, 1, static_cast<int>(c.rows.size())), c.rows);
      EXPECT_TRUE(blank_rows(static_cast<int>(c.rows.size()) + 1, 23));
      EXPECT_EQ(row(24), kEscPrompt);
    });
    // A refusal must not advance the item number, and all three counts are asked afresh.
    h.keys.type(" ").then([&] {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(row(1).substr(0, 25), "Data Entry For Item #   1");
      EXPECT_EQ(row(6), "  TOTAL Number of Students in All 3 Groups Answering Item Correctly?");
    });
  }
  // After all the refusals the item goes through, still as item 1.
  type_counts(h.keys, "18", "7", "2");
  h.keys.then([&] { EXPECT_EQ(row(1).substr(0, 23), "Analysis For Item #   1"); });
  // The analysis screen ends in a press-Esc line, so Esc leaves for the main menu instead of
  // returning as F does.
  h.keys.press(con::kKeyEsc);
  EXPECT_EQ(run_module(k), End::kToMainMenu);
  EXPECT_TRUE(blank_rows(1, 25));
}

// Every comparison is with an upper limit, so -5 gets through: 5 + -5 = 0 is below the 5 right in
// total. The index is then (5 - -5) / 5 = 2, beyond the 1 that full and empty groups can reach,
// and it is reported without a bell. The item is asked again under the same number.
TEST_F(ItemAnalysisTest, NegativeLowerRightPassesTheChecksButDoesNotCompute) {
  start(h.keys, "10", "4", "4");  // groups of 5
  type_counts(h.keys, "5", "5", "-5");
  h.keys.then([&] {
    EXPECT_EQ(bells(), 0);
    EXPECT_EQ(rows(h, 1, 6), (std::vector<std::string>{
                                 "Discriminability Index  2  doesn't compute.",
                                 "Tot Tests = 10",
                                 "Tests in Gp = 5",
                                 "Upper & Lower = 0",
                                 "Upper = 5",
                                 "Lower =-5",
                             }));
    EXPECT_EQ(row(24), kEscPrompt);
  });
  h.keys.type(" ").then([&] { EXPECT_EQ(row(1).substr(0, 25), "Data Entry For Item #   1"); });
  h.keys.type("F\r");
  EXPECT_EQ(run_module(k), End::kReturned);
}

// 2 * 33 / 100 is 0, so both totals leave the group size, a divisor of the index, at zero. Counts
// of 0 pass all the checks, and the dialogue must explain itself instead of dividing.
TEST_F(ItemAnalysisTest, EmptyGroupsNeverDivideAndTheItemCanBeRedone) {
  // 2 tests at 33 % give groups of 0 tests; a total of 0 gives no tests at all.
  for (const char* total : {"2", "0"}) {
    SCOPED_TRACE(total);
    // Each total gets its own console and Kestro, separate from the fixture's, so neither script
    // nor screen carries over.
    con::HeadlessConsole run{con::system_file_system()};
    Kestro kestro(run.console);
    start(run.keys, total, "1", "4");
    type_counts(run.keys, "0", "0", "0");
    run.keys.then([&] {
      EXPECT_EQ(trimmed_row(run, 1),
                "Discriminability Index doesn't compute:  the groups hold no tests.");
      EXPECT_EQ(trimmed_row(run, 2), std::string("Tot Tests =") + " " + total);
      EXPECT_EQ(trimmed_row(run, 3), "Tests in Gp = 0");
      EXPECT_EQ(trimmed_row(run, 8),
                "Press <Esc> and start again with more tests or a larger group size.");
      EXPECT_EQ(trimmed_row(run, 24), kEscPrompt);
    });
    run.keys.type(" ").then(
        [&] { EXPECT_EQ(trimmed_row(run, 1).substr(0, 25), "Data Entry For Item #   1"); });
    // Here Esc arrives at an entry, not at a press-Esc line, so it does not leave and the run ends
    // with the script.
    run.keys.press(con::kKeyEsc);
    EXPECT_EQ(run_module(kestro), End::kScriptEnded);
  }
}

// Tries 51 and 0, the nearest values outside the range at either end, before 13 is accepted.
TEST_F(ItemAnalysisTest, SomeOtherSizeIsRangeCheckedAndVerified) {
  const std::string refused = "Size must be between 1 and 50.  Press any key to re-do.";
  h.keys.type("100\r5").then([&] {
    EXPECT_EQ(row(1), "Enter below the percentage of total tests for the group size you wish.");
    EXPECT_EQ(row(3), "size is 13%, you would enter 13 at the prompt below.");
    EXPECT_EQ(row(6), "What is the Desired Group Size (in percent)?");
  });
  h.keys.type("51\r").then([&] { EXPECT_EQ(row(8), refused); });
  // The key that re-does the question is the program's last key, like every key it reads.
  h.keys.type("z").then([&] { EXPECT_EQ(k.last_key, "z"); });
  h.keys.type("0\r").then([&] { EXPECT_EQ(row(8), refused); });
  // The leading blank is the key that dismisses the refusal; 13 is the new answer.
  h.keys.type(" 13\r").then([&] {
    EXPECT_EQ(row(1), "Verify Group Size of:  13 %");
    EXPECT_EQ(row(24), "[ Press <Y> if This is OK, <N> if Not ]");
  });
  // The x only rings the bell, and N goes back to the question, so the size has to be typed again.
  // With 100 tests, 13 % then gives groups of 13.
  h.keys.type("xN").then([&] {
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(row(6), "What is the Desired Group Size (in percent)?");
  });
  h.keys.type("13\rY").then([&] {
    EXPECT_EQ(row(7), "        Group Size Selected        :  13 %");
    EXPECT_EQ(row(11), "        the Upper and Lower Groups :  13");
  });
  h.keys.press(con::kKeyEsc);
  EXPECT_EQ(run_module(k), End::kToMainMenu);
}

// The keys 2, blank and N choose 27 %, leave the information screen and say that the items differ
// in their number of choices.
TEST_F(ItemAnalysisTest, ChoicesAskedPerItemWhenTheyDiffer) {
  h.keys.type("30\r2 N").then([&] {
    EXPECT_EQ(row(1), "What is the Number of Choices for Item #   1  ?");
    EXPECT_EQ(h.back_at(1, 44), con::kMagenta);  // the item number on magenta
    EXPECT_EQ(row(24), kFinishHint);
  });
  h.keys.type("8\r").then([&] {
    EXPECT_EQ(row(3), "Must be from 2 to 7.");
    EXPECT_EQ(row(24), kEscPrompt);
  });
  // A refused per-item answer goes on to the question for all items, range-checked alike.
  h.keys.type(" ").then([&] { EXPECT_EQ(row(1), "Number of Choices Per Item?"); });
  // With the 8 refused above, this tries both sides of the range 2 to 7. The blank that starts the
  // next keys dismisses the refusal, and substr(69) reads the heading from column 70.
  h.keys.type("1\r").then([&] { EXPECT_EQ(row(3), "Must be from 2 to 7."); });
  h.keys.type(" 3\r").then([&] { EXPECT_EQ(row(1).substr(69), " 3 Choices"); });
  type_counts(h.keys, "18", "7", "2");
  h.keys.then(
      [&] { EXPECT_EQ(row(6), "Suggested Satisfactory Range for Item of 3 Choices:  45 - 90"); });
  // The 3 given to the question for all items held for item 1 only; item 2 is asked for its own
  // number again.
  h.keys.type(" ").then(
      [&] { EXPECT_EQ(row(1), "What is the Number of Choices for Item #   2  ?"); });
  h.keys.type("2.5\r").then([&] { EXPECT_EQ(row(1).substr(69), " 2 Choices"); });  // halves to even
  h.keys.type("F\r");
  EXPECT_EQ(run_module(k), End::kReturned);
  EXPECT_TRUE(blank_rows(1, 25));
}

TEST_F(ItemAnalysisTest, FAtThePerItemQuestionLeaves) {
  // The keys are 30, 2, a blank for the information screen and n. The second blank already belongs
  // to the answer, and does not keep the f from being taken as F.
  h.keys.type("30\r2 n f\r");
  EXPECT_EQ(run_module(k), End::kReturned);
  EXPECT_TRUE(blank_rows(1, 25));
}

}  // namespace
}  // namespace kestro
