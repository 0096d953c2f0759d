/*
 * Computes a batch's statistics, sorts the batch and shows the results. compute_statistics stores
 * its results in k.statistics, and show_test_statistics and write_mode_lines read them from there,
 * so it has to run before the screen is drawn. The sort and the statistics screen both begin by
 * clearing the display.
 */
#include "testkit/statistics/descriptive.h"

#include <algorithm>
#include <string>

#include "console/numbers.h"
#include "testkit/model/batch.h"
#include "testkit/shell/draw.h"
#include "testkit/shell/prompts.h"

namespace kestro {

namespace {

void write_mode_lines(Kestro& k) {
  con::Screen& s = k.screen;
  const ScoreStatistics& st = k.statistics;
  s.locate(14, 1);
  // A top frequency below 2 means no counted score repeats, so neither a mode nor the skewness
  // index is shown.
  if (st.mode_frequency < 2) {
    s.write_line("There was no mode.");
    return;
  }
  int mode_total = 0;
  for (int score : mode_scores(k, st.mode_frequency)) {
    ++mode_total;
    s.write_line("Mode" + std::string(15, ' ') + ": " + con::print_int(score));
  }
  s.line_end();
  // At most kMaxScores scorers: the count fits an int.
  const int scorers = static_cast<int>(st.mode_frequency);
  if (mode_total == 1) {
    s.write_line("Skewness Index     : " + con::format_single(k.stat_template, st.skewness_index));
    s.line_end();
    s.write_line("There was 1 mode.  There were" + con::print_int(scorers) +
                 "scorers at the mode score.");
  } else {
    s.write_line("There were" + con::print_int(mode_total) + "modes.  There were" +
                 con::print_int(scorers) + "scorers at each of the mode scores.");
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
  // Gaps halve down to 1: five scores use 2, then 1, so 70 80 95 80 90 becomes 70 80 90 80 95 and
  // then 70 80 80 90 95. With fewer than two scores the first gap is 0 and nothing moves.
  for (int gap = k.score_count / 2; gap > 0; gap /= 2) {
    for (int j = 1; j <= k.score_count - gap; ++j) {
      // Stopping at i > 0 keeps the unused slot 0 out of the comparisons.
      for (int i = j; i > 0; i -= gap) {
        const int next = i + gap;
        if (list[next] >= list[i]) break;
        std::swap(list[next], list[i]);
      }
    }
  }
}

void compute_statistics(Kestro& k) {
  k.statistics = describe_scores(k);
  sort_scores(k);
}

void show_test_statistics(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  write_heading(s, 1, 24, "   TEST STATISTICS   ");
  write_at(s, 4, 1,
           "Range of Scores    : " + con::print_int(k.lowest_score) + " to " +
               con::print_int(k.highest_score));
  const ScoreStatistics& st = k.statistics;
  write_at(s, 6, 1, "Midrange           : " + con::print_single(st.midrange));
  write_at(s, 8, 1, "Median             : " + con::print_int(st.median));
  write_at(s, 10, 1, "Mean               : " + con::format_single(k.stat_template, st.mean));
  write_at(s, 12, 1,
           "Standard Deviation : " + con::format_single(k.stat_template, st.standard_deviation));
  write_mode_lines(k);
  prompt_esc_or_continue(k);
}

}  // namespace kestro
