/*
 * Plays whole sessions on a headless console and checks the screens between keys. A test queues
 * its keys and checks first, then calls run(), which works through them in order, so a check
 * queued by then() sees the screen left by the keys before it. run() returns true only when Quit
 * ended the session; a script that stops at some other screen gives false. RANGE.DAT carries the
 * grade ranges that the tests prepare, change and compare.
 */
#include "testkit/kestro.h"

#include <gtest/gtest.h>

#include "testkit/shell/testing.h"

namespace kestro {
namespace {

using testing::KestroTest;

// The heading of the menu redrawn by itself; at start-up the same heading stands between the bars
// of the title frame.
const std::string kFullMenuHeading = "                                 ◄ MAIN MENU ►";

class ProgramTest : public KestroTest {
 protected:
  // Runs the whole program; true when it ended through Quit.
  bool run() {
    try {
      EXPECT_EQ(run_kestro(h.console), 0);
      return true;
    } catch (const con::ScriptEnded&) {
      // The keys ran out before Quit, the expected end of a test that stops at a screen.
      return false;
    }
  }

  // Scores typed at "Grade for Test #", then F.
  void type_scores(const std::vector<std::string>& scores) {
    for (const std::string& score : scores) h.keys.type(score + "\r");
    h.keys.type("F\r");
  }

  // The count column of letter row `r` of the distribution (columns 51-53).
  std::string count_at(int r) const { return h.row(r).substr(50, 3); }
};

TEST_F(ProgramTest, StartsWithTheTitleAndMenuAndQuits) {
  h.keys.then([&] {
    EXPECT_EQ(row(5),
              "║  │ ░░░░░░░░░░░░░░░░░░░░ │  <<<     KESTRO!     >>>  │ ░░░░░░░░░░░░░░░░░░░ │  ║");
    EXPECT_EQ(row(15),
              "║                                ◄ MAIN MENU ►                                 ║");
  });
  h.keys.type("Q");
  EXPECT_TRUE(run());
  EXPECT_TRUE(blank_rows(1, 25));
}

TEST_F(ProgramTest, StatisticsRunThroughEveryScreenBackToTheMenu) {
  // Must precede run(), since the ranges are read at start-up.
  con::put_file("RANGE.DAT", testing::kDeliveredRanges);
  h.keys.type("s");
  type_scores({"70", "80", "90"});
  h.keys.then([&] { EXPECT_EQ(row(1), "                       ║   TEST STATISTICS   ║"); });
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1), "                        ║   SCORE DISTRIBUTION   ║");
    // Every second row from 7 to 15 is a letter, A to F: 90 is the A, 80 the B and 70 the C.
    EXPECT_EQ(count_at(7) + count_at(9) + count_at(11) + count_at(13) + count_at(15),
              "  1  1  1  0  0");
  });
  h.keys.type(" ").then([&] { EXPECT_NE(row(22).find("  29"), std::string::npos); });
  h.keys.type(" ").then([&] { EXPECT_NE(row(12).find("   0"), std::string::npos); });
  h.keys.type(" ").then([&] { EXPECT_EQ(row(24), "[ Press Any Key to Go to Main Menu ]"); });
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1), kFullMenuHeading);
    EXPECT_TRUE(blank_rows(13, 25));
  });
  EXPECT_FALSE(run());
}

TEST_F(ProgramTest, WithoutRangeDatEveryScoreIsAnA) {
  h.keys.type("s");
  type_scores({"50", "10"});
  h.keys.type(" ").then([&] {
    // With lower limits of 0 no score is below one, so letter_for falls through to A for 50 and 10
    // alike.
    EXPECT_EQ(count_at(7) + count_at(9) + count_at(15), "  2  0  0");
    EXPECT_NE(row(7).find("100   to    0"), std::string::npos);
  });
  EXPECT_FALSE(run());
}

TEST_F(ProgramTest, StartOverKeepsTheNewLimitsForTheStatisticsUntilViewedAgain) {
  con::put_file("RANGE.DAT", testing::kDeliveredRanges);
  // 85 and 75 replace the lower limits of A and B, then X breaks off before those of C and D;
  // memory keeps the two, the file neither.
  h.keys.type("v2 ").type("85\r").type("75\r").type("X\r").press(con::kKeyEsc);
  h.keys.type("s");
  type_scores({"86", "76"});  // A and B by the new limits (B and C by the file's)
  h.keys.type(" ").then([&] {
    EXPECT_EQ(count_at(7) + count_at(9) + count_at(11), "  1  1  0");
    EXPECT_NE(row(7).find("100   to   85"), std::string::npos);
    EXPECT_NE(row(9).find(" 84   to   75"), std::string::npos);
    EXPECT_EQ(con::file_bytes("RANGE.DAT"), testing::kDeliveredRanges);
  });
  // Esc leaves the statistics at the distribution, so V reaches the main menu.
  h.keys.press(con::kKeyEsc).type("v").then([&] {
    EXPECT_EQ(row(4), "                             A :  100  to  90");  // read again
  });
  EXPECT_FALSE(run());
}

TEST_F(ProgramTest, InterruptInTheMiddleOfAChangeLeavesTheFileAsItWas) {
  con::put_file("RANGE.DAT", testing::kDeliveredRanges);
  // Only two of the four limits are in when the interrupt comes, so nothing may have been written.
  h.keys.type("v2 ").type("85\r").type("75\r").interrupt();
  EXPECT_THROW(run_kestro(h.console), con::Interrupted);
  EXPECT_TRUE(blank_rows(1, 25));
  EXPECT_EQ(con::file_bytes("RANGE.DAT"), testing::kDeliveredRanges);
}

TEST_F(ProgramTest, ACompletedChangeIsWrittenAndReadAtTheNextStart) {
  con::put_file("RANGE.DAT", testing::kDeliveredRanges);
  h.keys.type("v2 ").type("85\r75\r65\r55\r").type("1").type("q");
  EXPECT_TRUE(run());
  // Each lower limit typed is followed by the next letter's upper limit, one less: 85 gives 84.
  EXPECT_EQ(con::file_bytes("RANGE.DAT"), "85,84,75,74,65,64,55,54\r\n");
  // A second console stands for a new start, which knows the limits only from the file.
  con::HeadlessConsole again{con::system_file_system()};
  again.keys.type("v").then([&] {
    EXPECT_EQ(testing::trimmed_row(again, 12), "                             F :   54  to   0");
  });
  again.keys.type("1q");
  EXPECT_EQ(run_kestro(again.console), 0);
}

TEST_F(ProgramTest, GradingTableRandomSelectorsAndNotesReturnToTheMenu) {
  h.keys.type("e").type("3\r").type("w").then([&] {
    // One wrong of three leaves 2 / 3, shown as 67.
    EXPECT_EQ(row(4),
              "║    1    67   ║    2    33   ║    3     0   ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒║▒▒▒▒▒▒▒▒▒▒▒▒▒▒║");
  });
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1), kFullMenuHeading);
    EXPECT_EQ(testing::colour_row(h, 1).substr(33, 13), std::string(13, '.'));
    EXPECT_TRUE(blank_rows(13, 25));
  });
  h.keys.type("r").then([&] { EXPECT_EQ(row(1).substr(22), " +++  Random Selectors  +++"); });
  h.keys.type("3").then([&] { EXPECT_EQ(row(1), kFullMenuHeading); });
  h.keys.type("n");
  for (int page = 1; page <= 6; ++page) h.keys.type(" ");
  h.keys.then([&] { EXPECT_EQ(row(24), "[ Press Any Key to Go to Main Menu ]"); });
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1), kFullMenuHeading);  // the second entry: the notes' bright white
    EXPECT_EQ(testing::colour_row(h, 1).substr(33, 13), std::string(13, 'W'));
    EXPECT_TRUE(blank_rows(13, 25));
  });
  h.keys.type("q");
  EXPECT_TRUE(run());
}

}  // namespace
}  // namespace kestro
