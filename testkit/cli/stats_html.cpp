/*
 * Builds one HTML page for a batch of scores: a histogram over the letter bands, a strip of Z
 * scores and three tables. stats_html computes the statistics once and hands the same result to
 * both charts and to the table functions that the text report also uses. Each chart function draws
 * into a picture of its own and returns it finished, and the page places it under a heading. A
 * colour per letter ties bands, bars and points together across the two charts.
 */
#include "testkit/cli/stats_html.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "console/cli.h"
#include "pictures/html.h"
#include "pictures/palette.h"
#include "pictures/svg.h"
#include "testkit/cli/report.h"
#include "testkit/cli/stats_verb.h"

namespace kestro {

namespace {

using std::to_string;

std::string_view letter_colour(Letter letter) {
  return pic::step(static_cast<size_t>(letter), kLetterCount);
}

// The histogram: a bar per score obtained, its number of students above it, over the bands
// of the letters; the mean and the median as rules.
std::string histogram(const GradeRanges& ranges, const ScoreTally& tally,
                      const ScoreStatistics& st) {
  const int64_t most =
      *std::max_element(tally.score_frequency.begin(), tally.score_frequency.end());
  // The last tick becomes the top of the y scale, and the same ticks draw the grid and the axis,
  // so the three stay in step.
  const std::vector<pic::Tick> counts = pic::nice_ticks(0, static_cast<double>(most), 5, true);
  pic::Picture picture(720, 300, "Histogram of the scores",
                       "The number of students at each score from 0 to 100, over the bands of "
                       "the letter grades; the mean and the median are marked.");
  // Half a score is added at both ends so that the bars of 0 and 100 keep their full width. The
  // 660 units from 50 to 710 hold 101 scores, about 6.5 each. The y scale runs from 250 to 48
  // because SVG counts y downwards.
  pic::Plot plot(picture, pic::Scale(-0.5, kHighestScore + 0.5, 50, 710),
                 pic::Scale(0, counts.back().value, 250, 48));
  const LetterShares shares = letter_shares(tally);
  for (int l = 0; l < kLetterCount; ++l) {
    const Letter letter = static_cast<Letter>(l);
    const LetterRange range = letter_range(ranges, letter);
    // A letter whose high limit lies under its low one covers no score and gets no band.
    if (range.high < range.low) continue;
    const std::string name(1, range.name);
    // Bands reach half a score past their limits so that neighbours meet: B from 80 to 89 spans
    // 79.5 to 89.5, where A from 90 begins. The clamps cut a band off at the ends of the axis.
    plot.band(std::max(-0.5, range.low - 0.5), std::min(kHighestScore + 0.5, range.high + 0.5),
              letter_colour(letter),
              name + ": " + to_string(range.low) + " to " + to_string(range.high) + ", " +
                  con::counted(tally.letter_counts[l], "student") + " (" +
                  fixed(shares.percentages[l], 1) + " %)",
              name);
  }
  plot.y_grid(counts);
  for (int score = 0; score <= kHighestScore; ++score) {
    const int64_t n = tally.score_frequency[score];
    if (n == 0) continue;
    const Letter letter = letter_for(ranges, score);
    plot.bar(score - 0.5, score + 0.5, 0, static_cast<double>(n), letter_colour(letter),
             "Score " + to_string(score) + ": " + con::counted(n, "student") + " (" +
                 letter_range(ranges, letter).name + ")",
             to_string(n), pic::BarLabel::kAboveTurned);
  }
  plot.rule(st.mean, "Mean " + fixed(st.mean, 2), "mean " + fixed(st.mean, 2), false, 0);
  plot.rule(st.median, "Median " + to_string(st.median), "median " + to_string(st.median), true, 1);
  plot.x_axis(pic::ticks(0, kHighestScore, 10), "Score");
  plot.y_axis(counts, "Students");
  return picture.finish();
}

// The strip of Z scores: a point per score obtained (but 0, which has none), at its z, its
// score beside it; in three rows so that neighbours' labels do not cover each other.
std::string z_strip(const GradeRanges& ranges, const ScoreTally& tally, const ScoreStatistics& st) {
  struct Z {
    int score;
    float z;
    bool clipped;
  };
  std::vector<Z> zs;
  for (int score = 1; score <= kHighestScore; ++score) {
    if (tally.score_frequency[score] == 0) continue;
    bool clipped = false;
    const float z = z_score(st, score, clipped);
    zs.push_back({score, z, clipped});
  }
  // The axis spans at least -3 to 3 and widens to whole numbers: a lowest z of -8.41 moves its
  // left end to -9.
  double low = -3, high = 3;
  for (const Z& z : zs) {
    low = std::min(low, std::floor(double{z.z}));
    high = std::max(high, std::ceil(double{z.z}));
  }
  pic::Picture picture(720, 150, "Standard (Z) scores",
                       "Each score obtained at its Z score, the number of standard deviations "
                       "it stands from the mean; its score is written beside it.");
  pic::Plot plot(picture, pic::Scale(low, high, 50, 710), pic::Scale(-0.5, 2.5, 110, 30));
  plot.rule(0, "The mean: z 0", "mean", true, 0);
  for (size_t i = 0; i < zs.size(); ++i) {
    const Z& z = zs[i];
    const Letter letter = letter_for(ranges, z.score);
    const std::string shown = fixed(z.z, 2) + (z.clipped ? "+" : "");
    // The row comes from the position among the obtained scores, not from the score itself. If 70,
    // 73 and 76 follow each other they take three different rows, while the scores modulo 3 would
    // put them all in one.
    plot.point(z.z, static_cast<double>(i % 3),
               z.clipped ? pic::Marker::kTriangleDown : pic::Marker::kCircle, letter_colour(letter),
               "Score " + to_string(z.score) + ": z " + shown +
                   (z.clipped ? " (below -9.99)" : "") + ", " +
                   con::counted(tally.score_frequency[z.score], "student"),
               to_string(z.score));
  }
  // Beyond a span of 10 the ticks stand two apart: an axis from -10 to 3 spans 13 and gets every
  // second number.
  plot.x_axis(pic::ticks(low, high, high - low > 10 ? 2 : 1), "Z score");
  return picture.finish();
}

}  // namespace

std::string stats_html(const GradeRanges& ranges, const ScoreTally& tally,
                       std::string_view source) {
  const ScoreStatistics st = describe_scores(tally);
  pic::Page page("Test statistics: " + std::string(source));
  page.heading(1, "Test statistics");
  page.paragraph(to_string(tally.score_count) + " scores from " + std::string(source) +
                 ", graded by the ranges of the score distribution below.");
  page.heading(2, "Scores");
  page.picture(histogram(ranges, tally, st));
  page.heading(2, "Standard (Z) scores");
  page.picture(z_strip(ranges, tally, st));
  bool clipped = false;
  statistics_table(tally, st).add_to(page, "TEST STATISTICS");
  distribution_table(ranges, tally).add_to(page, "SCORE DISTRIBUTION");
  // This call sets clipped, so the note below must come after it. It looks at every score from 1
  // to 100, not just those obtained: for 78, 78, 82, 82 the z of 1 is clipped, and the note
  // appears although the strip has no triangle.
  ranking_table(tally, st, false, clipped).add_to(page, "SCORE RANKING AND STANDARD (Z) SCORES");
  if (clipped) page.paragraph("+ a z below -9.99, shown as -9.99", "note");
  return page.finish();
}

}  // namespace kestro
