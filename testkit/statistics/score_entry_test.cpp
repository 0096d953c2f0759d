/*
 * Drives score entry through a headless console. Each test that uses the screen first builds a
 * script of typed keys and `then` callbacks, and running enter_scores or run_statistics plays it.
 * The callbacks check the screen and the totals at their place between the keys, so they must be
 * queued in the order the entry reaches them. Results that outlast the batch are checked after the
 * call returns.
 */
#include "testkit/statistics/score_entry.h"

#include <gtest/gtest.h>

#include "console/box_chars.h"
#include "console/colours.h"
#include "testkit/shell/prompts.h"
#include "testkit/statistics/statistics.h"
#include "testkit/statistics/statistics_testing.h"

namespace kestro {
namespace {

using testing::colour_row;
using testing::StatisticsTest;

const std::string kEntryError =
    "Entry Error:  Must be non-negative number.  Try again.  Press any key.";
const std::string kMaximum = "100 is the maximum score!  Do over.  Press any key.";

// Two enumerators share their names with the message strings above: the test writes
// EntryCase::kMaximum for the outcome and plain kMaximum for the text.
struct EntryCase {
  const char* typed;
  enum { kStored, kEntryError, kMaximum, kZero, kRedo } outcome;
  int score;  // kStored: the score stored
};

TEST(ScoreEntryChecks, EachAnswerIsStoredRefusedOrConfirmed) {
  // The less obvious cases: ".5" is refused because it does not begin with a digit, "5abc" counts
  // as 5, "1e3" is 1000 and too high, "0.4" rounds to 0 without a confirmation, and "/x" passes
  // the text test with the value zero. "12,5" is turned down by the input prompt itself, before
  // check_score sees it.
  const std::vector<EntryCase> cases{
      {".5", EntryCase::kEntryError, 0},  {"-3", EntryCase::kEntryError, 0},
      {"abc", EntryCase::kEntryError, 0}, {"5abc", EntryCase::kStored, 5},
      {"1e2", EntryCase::kStored, 100},   {"1e3", EntryCase::kMaximum, 0},
      {"100.4", EntryCase::kMaximum, 0},  {"99.5", EntryCase::kStored, 100},
      {"84.5", EntryCase::kStored, 85},   {"84.4", EntryCase::kStored, 84},
      {"84.49", EntryCase::kStored, 84},  {" 7 ", EntryCase::kStored, 7},
      {"0.4", EntryCase::kStored, 0},     {"", EntryCase::kZero, 0},
      {"0", EntryCase::kZero, 0},         {"/x", EntryCase::kZero, 0},
      {"12,5", EntryCase::kRedo, 0},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    // A new console and Kestro for each case, so that the entry number and the count start over.
    con::TempDir dir;
    con::HeadlessConsole h{con::system_file_system()};
    Kestro k(h.console);
    h.keys.type(std::string(c.typed) + "\r");
    // Runs once the answer has been dealt with: a stored score already shows question 2, while a
    // refusal still shows its message.
    h.keys.then([&] {
      const std::string row6 = testing::trimmed_row(h, 6);
      switch (c.outcome) {
        case EntryCase::kStored:
          EXPECT_EQ(k.score_count, 1);
          EXPECT_EQ(k.score_list[1], c.score);
          EXPECT_EQ(testing::trimmed_row(h, 4), "Grade for Test # 2 ?");
          break;
        case EntryCase::kEntryError:
          EXPECT_EQ(row6, kEntryError);
          break;
        case EntryCase::kMaximum:
          EXPECT_EQ(row6, kMaximum);
          break;
        case EntryCase::kZero:
          EXPECT_EQ(row6, "You have attempted to enter a score of zero.");
          EXPECT_EQ(testing::trimmed_row(h, 8),
                    "      -- If you DO want to enter a zero, press <Y>.");
          EXPECT_EQ(testing::trimmed_row(h, 10),
                    "      -- If you want to enter some other number, press <N>.");
          break;
        case EntryCase::kRedo:
          EXPECT_EQ(testing::trimmed_row(h, 5), "Redo from start");
          break;
      }
      // Whatever is not stored must leave the count untouched, also while a message is waiting for
      // its key.
      if (c.outcome != EntryCase::kStored) {
        EXPECT_EQ(k.score_count, 0);
      }
    });
    // Dismiss a message (or refuse the zero), then check the question is asked again.
    if (c.outcome == EntryCase::kEntryError || c.outcome == EntryCase::kMaximum) h.keys.type(" ");
    if (c.outcome == EntryCase::kZero) h.keys.type("n");
    // Left out are a stored score, which moves on to question 2, and a redo, which has no message
    // to dismiss.
    if (c.outcome != EntryCase::kStored && c.outcome != EntryCase::kRedo) {
      h.keys.then([&] {
        for (int r = 6; r <= 10; ++r) EXPECT_EQ(testing::trimmed_row(h, r), "") << "row " << r;
        EXPECT_EQ(testing::trimmed_row(h, 4), "Grade for Test # 1 ?");
        // "Grade for Test # 1 ?" takes 20 columns and a blank follows, so typing starts in column
        // 22.
        EXPECT_EQ(h.screen.column(), 22);
      });
    }
    // Ends the batch in every case, since each one is back at a question by now.
    h.keys.type("F\r");
    enter_scores(k);
  }
}

// Exercises both sides of the half: 84.49 gives about 4.9 after multiplying by ten and stays 84,
// while 84.5 gives 5 and becomes 85.
TEST(ScoreEntryChecks, RoundingOfAcceptedValues) {
  EXPECT_EQ(round_score(99.5f), 100);
  EXPECT_EQ(round_score(84.5f), 85);
  EXPECT_EQ(round_score(84.49f), 84);
  EXPECT_EQ(round_score(0.49f), 0);
  EXPECT_EQ(round_score(100.0f), 100);
}

class ScoreEntryTest : public StatisticsTest {};

TEST_F(ScoreEntryTest, EntryScreenAndTypingColumn) {
  h.keys.then([&] {
    EXPECT_EQ(row(1), "Enter Each Test Grade.  Enter Letter <F> When <F>inished.");
    EXPECT_EQ(h.row_codes(2).substr(0, 79), std::string(79, con::kLineHorizontal));
    EXPECT_EQ(colour_row(h, 2).substr(0, 79), std::string(79, 'G'));
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), "Grade for Test # 1 ?");
    EXPECT_EQ(h.screen.row(), 4);
    EXPECT_EQ(h.screen.column(), 22);
    // The rule's green must not carry over into the question.
    EXPECT_EQ(h.screen.fore(), con::kBrightWhite);
  });
  // enter appends its F behind the callback above, so the checks run while question 1 is waiting.
  EXPECT_EQ(enter({}), BatchEnd::kEmpty);
}

TEST_F(ScoreEntryTest, ZeroConfirmationWaitsForYOrN) {
  // Enter alone stands for zero, q only beeps, y confirms, and F finishes. The single stored score
  // makes the batch count as all the same.
  h.keys.type("\r").type("q").type("y").type("F\r");
  EXPECT_EQ(enter_scores(k), BatchEnd::kAllSame);
  EXPECT_EQ(bells(), 1);
  EXPECT_EQ(k.score_count, 1);
  EXPECT_EQ(k.score_frequency[0], 1);
}

TEST_F(ScoreEntryTest, TotalsCountsAndLetterGradesByTheCurrentLimits) {
  // Needed before the entry, because each score gets its letter as it is stored.
  set_delivered_ranges();
  EXPECT_EQ(enter({89, 90, 0, 100, 59, 60, 75}), BatchEnd::kReady);
  EXPECT_EQ(k.score_count, 7);
  EXPECT_EQ(k.score_sum, 473);
  // The zero adds nothing, so it is missing from the sum of squares.
  EXPECT_EQ(k.score_square_sum, 89 * 89 + 90 * 90 + 100 * 100 + 59 * 59 + 60 * 60 + 75 * 75);
  EXPECT_EQ(k.lowest_score, 0);
  EXPECT_EQ(k.highest_score, 100);
  EXPECT_EQ(k.score_frequency[89], 1);
  EXPECT_EQ(k.score_frequency[0], 1);
  // 90 and 100 are A, 89 is B, 75 is C, 60 is D, and 59 and 0 are F.
  const std::array<int16_t, kLetterCount> letters{2, 1, 1, 1, 2};  // A B C D F
  EXPECT_EQ(k.letter_counts, letters);
  EXPECT_EQ(k.score_list[1], 89);
  EXPECT_EQ(k.score_list[7], 75);
}

TEST_F(ScoreEntryTest, WithoutRangesEveryScoreIsAnA) {
  enter({10, 95, 0});
  // No ranges are set in this test, and even the 0 is counted under A.
  EXPECT_EQ(k.letter_counts[kA], 3);
}

TEST_F(ScoreEntryTest, FinishingRules) {
  EXPECT_EQ(enter({}), BatchEnd::kEmpty);
  EXPECT_EQ(enter({75}), BatchEnd::kAllSame);
  EXPECT_EQ(enter({75, 75, 75}), BatchEnd::kAllSame);
  EXPECT_EQ(enter({75, 75, 76}), BatchEnd::kReady);
  EXPECT_EQ(k.score_count, 3);  // each batch starts afresh
  // Without the reset the three batches holding scores would add up to a count of 7 and a
  // frequency of 6 for 75.
  EXPECT_EQ(k.score_frequency[75], 2);
}

TEST_F(ScoreEntryTest, EqualScoresStartOverAfterTheMessage) {
  // The F typed after the scores ends the batch, which brings up the message checked next.
  type_scores({75, 75});
  h.keys.then([&] {
    EXPECT_EQ(row(1), "All the scores you entered were the same!  Start over.");
    EXPECT_EQ(row(24), "[ Press <Esc> to Go to Main Menu, Any Other Key to Continue ]");
  });
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1), "Enter Each Test Grade.  Enter Letter <F> When <F>inished.");
    EXPECT_EQ(k.score_count, 0);
  });
  // F with no score entered ends the session; without it run_statistics would go on asking.
  h.keys.type("F\r");
  run_statistics(k);
  EXPECT_TRUE(blank_rows(1, 25));
}

TEST_F(ScoreEntryTest, EntryFourHundredNinetyNineIsTheLast) {
  // Gives 498 answers from 1 to 100 (i = 99 types 100, i = 100 types 1), so no zero confirmation
  // or refusal disturbs the script.
  for (int i = 1; i < kMaxScores; ++i) h.keys.type(std::to_string(i % 100 + 1) + "\r");
  h.keys.then([&] {
    EXPECT_EQ(bells(), 1);
    // The question fills 22 columns and nine blanks follow, which puts the notice in column 32,
    // index 31 in the colour check.
    EXPECT_EQ(row(4), "Grade for Test # 499 ?" + std::string(9, ' ') + "*** LAST ENTRY ***");
    EXPECT_EQ(colour_row(h, 4).substr(31, 18), std::string(18, 'R'));
  });
  // The blank after Enter dismisses the refusal of "abc". The bell count stays at 1 because the
  // notice belongs to the first asking only.
  h.keys.type("abc\r ").then([&] {
    EXPECT_EQ(row(4), "Grade for Test # 499 ?");  // asked again without the notice
    EXPECT_EQ(bells(), 1);
  });
  h.keys.type("50\r");
  // The batch ends after the 499th score without an F: nothing more is read.
  EXPECT_EQ(enter_scores(k), BatchEnd::kReady);
  EXPECT_EQ(k.score_count, kMaxScores);
  EXPECT_EQ(k.score_list[kMaxScores], 50);
  EXPECT_TRUE(h.keys.script_empty());
}

}  // namespace
}  // namespace kestro
