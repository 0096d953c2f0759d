/*
 * Checks the three closing screens row by row, the rounding and limit of z_score, and leaving a
 * run with Esc. The screen tests queue their expectations with then() ahead of the key that ends
 * the pause, because they must run while the page is still shown: the ranking clears its first
 * page, and the screen is blank after the Z table's key. The distribution and ranking tests enter
 * a real batch, while the Z tests set the mean and deviation by hand.
 */
#include "testkit/statistics/distribution.h"

#include <gtest/gtest.h>

#include "testkit/model/batch.h"
#include "testkit/shell/prompts.h"
#include "testkit/statistics/descriptive.h"
#include "testkit/statistics/statistics.h"
#include "testkit/statistics/statistics_testing.h"

namespace kestro {
namespace {

using testing::colour_row;
using testing::StatisticsTest;

std::string sp(int n) {
  return std::string(n, ' ');
}

// One ranking cell as it must show: score, rank (or blanks) and students (or "  -").
std::string rank_cell(const std::string& score, const std::string& rank,
                      const std::string& students) {
  return "  " + score + "   " + rank + "   " + students + " ║";
}
std::string unscored(const std::string& score) {
  return rank_cell(score, "   ", "  -");
}

class DistributionTest : public StatisticsTest {
 protected:
  // Leaves the batch sorted and k.statistics filled. A batch that is not ready is reported as a
  // failure, but the test carries on.
  void batch(const std::vector<int>& scores) {
    EXPECT_EQ(enter(scores), BatchEnd::kReady);
    compute_statistics(k);
  }
};

TEST_F(DistributionTest, ThreeScoresByTheDeliveredRanges) {
  // The expected letters depend on the ranges, so these are set first: 90 falls in A, 80 in B and
  // 70 in C, each at its lower limit.
  set_delivered_ranges();
  batch({70, 80, 90});
  h.keys.then([&] {
    EXPECT_EQ(row(1), sp(24) + "║   SCORE DISTRIBUTION   ║");
    EXPECT_EQ(colour_row(h, 1).substr(24, 26), std::string(26, 'k'));
    EXPECT_EQ(row(4), "Grade" + sp(22) + "Range" + sp(17) + "Number" + sp(14) + "% of Tests");
    EXPECT_EQ(row(5),
              "─────" + sp(18) + "─────────────" + sp(13) + "──────" + sp(14) + "──────────");
    EXPECT_EQ(row(7), "  A  " + sp(18) + "100   to   90" + sp(14) + "  1" + sp(18) + " 33.3");
    EXPECT_EQ(row(9), "  B  " + sp(18) + " 89   to   80" + sp(14) + "  1" + sp(18) + " 33.3");
    EXPECT_EQ(row(11), "  C  " + sp(18) + " 79   to   70" + sp(14) + "  1" + sp(18) + " 33.3");
    EXPECT_EQ(row(13), "  D  " + sp(18) + " 69   to   60" + sp(14) + "  0" + sp(18) + "  0.0");
    EXPECT_EQ(row(15), "  F  " + sp(18) + " 59   to    0" + sp(14) + "  0" + sp(18) + "  0.0");
    EXPECT_EQ(row(17), std::string(79, '-'));
    // The total adds the unrounded percentages: 3 x 33.33333 shows as 100.0.
    EXPECT_EQ(row(19),
              "TOTAL Tests Processed by Kestro!(tm)    " + sp(10) + "  3" + sp(18) + "100.0");
    for (int r : {2, 3, 6, 8, 10, 12, 14, 16, 18}) EXPECT_EQ(row(r), "") << "row " << r;
    EXPECT_EQ(row(24), "[ Press <Esc> to Go to Main Menu, Any Other Key to Continue ]");
  });
  h.keys.type(" ");
  show_score_distribution(k);
}

TEST_F(DistributionTest, RankingListsEveryScoreOverTwoPages) {
  // The two 90s share rank 2 and the 85 that follows gets rank 3, not 4: ranks count distinct
  // scores.
  batch({95, 90, 85, 90});
  h.keys.then([&] {
    EXPECT_EQ(row(1), sp(27) + "║   SCORE  RANKING   ║");
    EXPECT_EQ(row(3),
              "║ Score  Rank  Stu ║ Score  Rank  Stu ║ Score  Rank  Stu ║ Score  Rank  Stu ║");
    EXPECT_EQ(row(4),
              "╠══════════════════╬══════════════════╬══════════════════╬══════════════════╣");
    EXPECT_EQ(row(5), "║" + unscored("100") + unscored(" 99") + unscored(" 98") + unscored(" 97"));
    EXPECT_EQ(row(6), "║" + unscored(" 96") + rank_cell(" 95", "  1", "  1") + unscored(" 94") +
                          unscored(" 93"));
    EXPECT_EQ(row(7), "║" + unscored(" 92") + unscored(" 91") + rank_cell(" 90", "  2", "  2") +
                          unscored(" 89"));
    EXPECT_EQ(row(8), "║" + unscored(" 88") + unscored(" 87") + unscored(" 86") +
                          rank_cell(" 85", "  3", "  1"));
    EXPECT_EQ(row(22), "║" + unscored(" 32") + unscored(" 31") + unscored(" 30") + unscored(" 29"));
    EXPECT_EQ(row(23),
              "╚══════════════════╩══════════════════╩══════════════════╩══════════════════╝");
  });
  // The first space turns the page, so these checks run at the second pause, when the first page
  // is gone.
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1), sp(27) + "║   SCORE  RANKING   ║");
    EXPECT_EQ(row(5), "║" + unscored(" 28") + unscored(" 27") + unscored(" 26") + unscored(" 25"));
    EXPECT_EQ(row(12), "║" + unscored("  0") + "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║" +
                           "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║");
    EXPECT_EQ(row(13),
              "╚══════════════════╩══════════════════╩══════════════════╩══════════════════╝");
    EXPECT_TRUE(blank_rows(14, 23));
  });
  h.keys.type(" ");
  show_score_ranking(k);
}

struct ZCase {
  float mean;
  float sd;
  int raw;
  float z;
  bool clipped;
};

TEST_F(DistributionTest, ZValuesRoundHalvesUpwardsAndClipAtMinusNineNinetyNine) {
  // 1 / 8 = 0.125 becomes 0.13 but -0.125 becomes -0.12: halves move towards the larger value. At
  // the low end (75 - 80) / 0.5 = -10 is held at -9.99 and marked, while 99.5 / 0.5 = 199 passes
  // unchanged.
  const std::vector<ZCase> cases{
      {80, 10, 100, 2.0f, false},   {80, 10, 50, -3.0f, false},       {80, 10, 1, -7.9f, false},
      {80, 2, 1, -9.99f, true},     {80, 8, 81, 0.13f, false},        {80, 8, 79, -0.12f, false},
      {80, 0.5f, 75, -9.99f, true}, {0.5f, 0.5f, 100, 199.0f, false},
  };
  for (const ZCase& c : cases) {
    k.statistics.mean = c.mean;
    k.statistics.standard_deviation = c.sd;
    bool clipped = false;
    EXPECT_FLOAT_EQ(z_score(k.statistics, c.raw, clipped), c.z) << c.raw << " sd " << c.sd;
    EXPECT_EQ(clipped, c.clipped) << c.raw << " sd " << c.sd;
  }
}

TEST_F(DistributionTest, ZTableForMeanEightyAndDeviationTen) {
  k.statistics.mean = 80;
  k.statistics.standard_deviation = 10;
  h.keys.then([&] {
    EXPECT_EQ(row(1), sp(26) + "║   STANDARD (Z) SCORES   ║");
    EXPECT_EQ(row(3),
              "║ Raw    Z   ║ Raw    Z   ║ Raw    Z   ║ Raw    Z   ║ Raw    Z   ║ Raw    Z   ║");
    EXPECT_EQ(row(4),
              "╠════════════╬════════════╬════════════╬════════════╬════════════╬════════════╣");
    // A row covers six scores, so row 13 starts at 100 - 8 x 6 = 52 and row 21 at 100 - 16 x 6 =
    // 4.
    EXPECT_EQ(row(5),
              "║ 100   2.00 ║  99   1.90 ║  98   1.80 ║  97   1.70 ║  96   1.60 ║  95   1.50 ║");
    EXPECT_EQ(row(13),
              "║  52  -2.80 ║  51  -2.90 ║  50  -3.00 ║  49  -3.10 ║  48  -3.20 ║  47  -3.30 ║");
    EXPECT_EQ(row(21),
              "║   4  -7.60 ║   3  -7.70 ║   2  -7.80 ║   1  -7.90 ║▒▒▒▒▒▒▒▒▒▒▒▒║▒▒▒▒▒▒▒▒▒▒▒▒║");
    EXPECT_EQ(row(22),
              "╚════════════╩════════════╩════════════╩════════════╩════════════╩════════════╝");
    EXPECT_EQ(row(24), "[ Press Any Key to Go to Main Menu ]");
  });
  h.keys.type(" ");
  show_z_scores(k);
  EXPECT_TRUE(blank_rows(1, 25));
}

TEST_F(DistributionTest, ZCellsMarkClippedValuesAndOverflowWidens) {
  auto starts_with = [](const std::string& text, const std::string& front) {
    // Searching back from position 0 can match only at the start of the text, so this is a prefix
    // test.
    return text.rfind(front, 0) == 0;
  };
  k.statistics.mean = 80;
  k.statistics.standard_deviation = 2;
  h.keys.then([&] {
    // (4 - 80) / 2 = -38 is clipped, and its plus sign takes the blank before the bar; 10.00 still
    // fits the template.
    EXPECT_TRUE(starts_with(row(21), "║   4  -9.99+║   3  -9.99+║   2  -9.99+║   1  -9.99+║"));
    EXPECT_TRUE(starts_with(row(5), "║ 100  10.00 ║  99   9.50 ║"));
  });
  h.keys.type(" ");
  show_z_scores(k);
  // A z of 100 does not fit "##.##": written whole after a percent sign, the row grows.
  k.statistics.standard_deviation = 0.2f;
  // (100 - 80) / 0.2 = 100 needs more places than the template gives, while 95.00 beside it still
  // fits; just the front of the row is compared.
  h.keys.then([&] { EXPECT_TRUE(starts_with(row(5), "║ 100  %100.00 ║  99  95.00 ║")); });
  h.keys.type(" ");
  show_z_scores(k);
}

TEST_F(DistributionTest, EscAtAnyPauseLeavesTheRunForTheMenu) {
  // Each pass answers escape_at - 1 pauses with a space and the next with Esc: for 3, two spaces
  // and then Esc.
  for (int escape_at = 1; escape_at <= 4; ++escape_at) {
    SCOPED_TRACE(escape_at);
    type_scores({70, 80, 90});
    for (int pause = 1; pause < escape_at; ++pause) h.keys.type(" ");
    h.keys.press(con::kKeyEsc);
    EXPECT_THROW(run_statistics(k), ToMainMenu);
    EXPECT_TRUE(blank_rows(1, 25));
    // An empty script shows that Esc was taken at the intended pause, with no key left over.
    EXPECT_TRUE(h.keys.script_empty());
  }
}

}  // namespace
}  // namespace kestro
