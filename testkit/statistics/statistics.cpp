/*
 * Repeats score entry until a batch has scores that differ, then computes once and goes through
 * the result screens in turn, all on the same Kestro.
 */
#include "testkit/statistics/statistics.h"

#include "testkit/shell/draw.h"
#include "testkit/shell/prompts.h"
#include "testkit/statistics/descriptive.h"
#include "testkit/statistics/distribution.h"
#include "testkit/statistics/score_entry.h"

namespace kestro {

void run_statistics(Kestro& k) {
  for (;;) {
    const BatchEnd end = enter_scores(k);
    if (end == BatchEnd::kEmpty) {
      k.screen.clear();
      return;
    }
    if (end == BatchEnd::kReady) break;
    // A batch of one score lands here too, since it ends as kAllSame.
    write_at(k.screen, 1, 1, "All the scores you entered were the same!  Start over.");
    prompt_esc_or_continue(k);
    k.screen.clear();
  }
  compute_statistics(k);
  show_test_statistics(k);
  show_score_distribution(k);
  show_score_ranking(k);
  show_z_scores(k);
}

}  // namespace kestro
