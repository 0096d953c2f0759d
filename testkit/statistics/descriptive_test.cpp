/*
 * Checks the computed statistics and the text and colours drawn from them. The screen tests go
 * through statistics_screen, which queues a callback ahead of the key that ends the pause, so the
 * rows are copied while the function under test is waiting. Tests of exact values read
 * k.statistics directly, and the sort test calls sort_scores alone.
 */
#include "testkit/statistics/descriptive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "console/colours.h"
#include "testkit/shell/prompts.h"
#include "testkit/statistics/statistics_testing.h"

namespace kestro {
namespace {

using testing::colour_row;
using testing::StatisticsTest;

class DescriptiveTest : public StatisticsTest {
 protected:
  // Enters the scores, computes, and shows the statistics screen; returns its rows 1-24
  // (trimmed), read at the pause.
  std::map<int, std::string> statistics_screen(const std::vector<int>& scores) {
    EXPECT_EQ(enter(scores), BatchEnd::kReady);
    compute_statistics(k);
    std::map<int, std::string> rows;
    // The callback runs inside show_test_statistics and captures rows by reference, which works
    // because rows lives until that call has returned.
    h.keys.then([&] {
      for (int r = 1; r <= 24; ++r) rows[r] = row(r);
    });
    h.keys.type(" ");
    show_test_statistics(k);
    return rows;
  }
};

TEST_F(DescriptiveTest, ThreeScoresWithoutAMode) {
  auto rows = statistics_screen({70, 80, 90});
  EXPECT_EQ(rows[1], "                       ║   TEST STATISTICS   ║");
  EXPECT_EQ(rows[4], "Range of Scores    :  70  to  90");
  EXPECT_EQ(rows[6], "Midrange           :  80");
  EXPECT_EQ(rows[8], "Median             :  80");
  EXPECT_EQ(rows[10], "Mean               :  80.00");
  EXPECT_EQ(rows[12], "Standard Deviation :  10.00");
  EXPECT_EQ(rows[14], "There was no mode.");
  for (int r : {2, 3, 5, 7, 9, 11, 13, 15, 23}) EXPECT_EQ(rows[r], "") << "row " << r;
  EXPECT_EQ(rows[24], "[ Press <Esc> to Go to Main Menu, Any Other Key to Continue ]");
  // The heading is 21 characters between two bars, 23 cells from column 24; the offset into the
  // string is one less than the column.
  EXPECT_EQ(colour_row(h, 1).substr(23, 23), std::string(23, 'k'));
  EXPECT_EQ(colour_row(h, 4).substr(0, 30), std::string(30, 'W'));
}

// The scores sum to 415, so the mean is 83; the squared deviations sum to 380, and 380 / 4 = 95
// has the root 9.75.
TEST_F(DescriptiveTest, OneModeShowsTheSkewnessIndex) {
  auto rows = statistics_screen({70, 80, 95, 80, 90});
  EXPECT_EQ(rows[6], "Midrange           :  82.5");
  EXPECT_EQ(rows[8], "Median             :  80");
  EXPECT_EQ(rows[10], "Mean               :  83.00");
  EXPECT_EQ(rows[12], "Standard Deviation :   9.75");
  EXPECT_EQ(rows[14], "Mode               :  80");
  EXPECT_EQ(rows[15], "");
  EXPECT_EQ(rows[16], "Skewness Index     :   3.00");
  EXPECT_EQ(rows[17], "");
  EXPECT_EQ(rows[18], "There was 1 mode.  There were 2 scorers at the mode score.");
  EXPECT_EQ(k.statistics.mode_frequency, 2);
}

TEST_F(DescriptiveTest, TwoModesWithoutSkewnessIndex) {
  auto rows = statistics_screen({90, 60, 90, 60});
  EXPECT_EQ(rows[8], "Median             :  75");
  EXPECT_EQ(rows[14], "Mode               :  60");
  EXPECT_EQ(rows[15], "Mode               :  90");
  EXPECT_EQ(rows[16], "");
  EXPECT_EQ(rows[17], "There were 2 modes.  There were 2 scorers at each of the mode scores.");
  EXPECT_EQ(rows[18], "");
}

// Three zeros would outnumber the other scores; with them left out, 50 and 60 occur once each and
// the top frequency is 1.
TEST_F(DescriptiveTest, ZerosTakeNoPartInTheModes) {
  auto rows = statistics_screen({0, 0, 0, 50, 60});
  EXPECT_EQ(rows[4], "Range of Scores    :  0  to  60");
  EXPECT_EQ(rows[14], "There was no mode.");
  EXPECT_EQ(k.statistics.mode_frequency, 1);
}

struct MedianCase {
  std::vector<int> scores;
  int median;
  float midrange;
};

// A median between two whole numbers goes to the even one: 82.5 becomes 82, 83.5 becomes 84 and
// 76.5 becomes 76, while the midrange keeps its half.
TEST_F(DescriptiveTest, MedianHalvesToEvenAndMidrange) {
  const std::vector<MedianCase> cases{
      {{80, 85}, 82, 82.5f}, {{81, 86}, 84, 83.5f}, {{98, 55}, 76, 76.5f},
      {{60, 90}, 75, 75.0f}, {{5, 1, 9}, 5, 5.0f},  {{10, 30, 20, 40}, 25, 25.0f},
  };
  for (const MedianCase& c : cases) {
    enter(c.scores);
    compute_statistics(k);
    EXPECT_EQ(k.statistics.median, c.median) << c.scores[0];
    EXPECT_EQ(k.statistics.midrange, c.midrange) << c.scores[0];
  }
}

TEST_F(DescriptiveTest, SampleVarianceInSinglePrecision) {
  enter({70, 80, 80, 90, 95});
  compute_statistics(k);
  EXPECT_EQ(k.statistics.variance, 95.0f);
  // The root is taken in double and then narrowed, since the comparison is exact.
  EXPECT_EQ(k.statistics.standard_deviation, static_cast<float>(std::sqrt(95.0)));
  EXPECT_EQ(k.statistics.mean, 83.0f);
  EXPECT_EQ(k.statistics.skewness_index, 3.0f);
}

TEST_F(DescriptiveTest, SortShowsItsNoticeAndSortsAscending) {
  // Eleven scores give the gaps 5, 2 and 1; a repeated 3 and 7 and the scores 0 and 100 are
  // included.
  const std::vector<int> scores{50, 3, 99, 3, 0, 100, 42, 7, 7, 61, 1};
  type_scores(scores);
  enter_scores(k);
  sort_scores(k);
  // row() drops the notice's two trailing blanks, so the colour check is what covers all 15 cells.
  EXPECT_EQ(row(11), std::string(29, ' ') + "  Sorting....");
  EXPECT_EQ(colour_row(h, 11).substr(29, 15), std::string(15, 'k'));
  EXPECT_EQ(h.screen.fore(), con::kBrightWhite);
  std::vector<int> sorted(k.score_list.begin() + 1, k.score_list.begin() + 1 + k.score_count);
  std::vector<int> expected = scores;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
}

}  // namespace
}  // namespace kestro
