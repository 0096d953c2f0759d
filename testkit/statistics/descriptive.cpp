/*
 * Turns the score batch held in the program state into its statistics and shows them on one
 * screen. compute_statistics derives the figures from the batch's counts and sums, stores them in
 * the state and sorts the score list; show_test_statistics reads them back, so it must run second.
 * No figure depends on the sorted list, as the median comes from the frequencies.
 */
#include "testkit/statistics/descriptive.h"

#include <algorithm>
#include <string>

#include "console/numbers.h"
#include "testkit/shell/draw.h"
#include "testkit/shell/prompts.h"
#include "testkit/statistics/batch.h"

namespace kestro {

namespace {

void write_mode_lines(Kestro& k) {
  con::Screen& s = k.screen;
  s.locate(14, 1);
  if (k.mode_frequency < 2) {
    s.write_line("There was no mode.");
    return;
  }
  // Each pass adds to mode_total, so the choice between singular and plural wording below is right
  // only if it was zero on entry.
  for (int score : mode_scores(k, k.mode_frequency)) {
    ++k.mode_total;
    s.write_line("Mode" + std::string(15, ' ') + ": " + con::print_int(score));
  }
  s.line_end();
  if (k.mode_total == 1) {
    s.write_line("Skewness Index     : " + con::format_single(k.stat_template, k.skewness_index));
    s.line_end();
    s.write_line("There was 1 mode.  There were" + con::print_int(k.mode_frequency) +
                 "scorers at the mode score.");
  } else {
    s.write_line("There were" + con::print_int(k.mode_total) + "modes.  There were" +
                 con::print_int(k.mode_frequency) + "scorers at each of the mode scores.");
  }
}

}  // namespace

void sort_scores(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  s.set_colours(con::kBlack, con::kBrightWhite);
  write_at(s, 11, 30, "  Sorting....  ");
  s.set_colours(con::kBrightWhite, con::kBlack);
  auto& list = k.score_list;
  // The gap halves down to 1, for 11 scores 5, 2, 1; the last pass compares neighbours and so
  // completes the order.
  for (int gap = k.score_count / 2; gap > 0; gap /= 2) {
    for (int j = 1; j <= k.score_count - gap; ++j) {
      // Scores start at index 1, so i must stay above 0; the walk back ends at the first pair in
      // order, equal scores included.
      for (int i = j; i > 0; i -= gap) {
        const int next = i + gap;
        if (list[next] >= list[i]) break;
        std::swap(list[next], list[i]);
      }
    }
  }
}

void compute_statistics(Kestro& k) {
  const ScoreStatistics st = describe_scores(k);
  // Fits 16 bits because a screen batch has at most 499 scores.
  k.mode_frequency = static_cast<int16_t>(st.mode_frequency);
  k.midrange = st.midrange;
  k.mean = st.mean;
  k.variance = st.variance;
  k.standard_deviation = st.standard_deviation;
  sort_scores(k);
  k.median = st.median;
  k.skewness_index = st.skewness_index;
}

void show_test_statistics(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  write_heading(s, 1, 24, "   TEST STATISTICS   ");
  write_at(s, 4, 1,
           "Range of Scores    : " + con::print_int(k.lowest_score) + " to " +
               con::print_int(k.highest_score));
  write_at(s, 6, 1, "Midrange           : " + con::print_single(k.midrange));
  write_at(s, 8, 1, "Median             : " + con::print_int(k.median));
  write_at(s, 10, 1, "Mean               : " + con::format_single(k.stat_template, k.mean));
  write_at(s, 12, 1,
           "Standard Deviation : " + con::format_single(k.stat_template, k.standard_deviation));
  write_mode_lines(k);
  prompt_esc_or_continue(k);
}

}  // namespace kestro
