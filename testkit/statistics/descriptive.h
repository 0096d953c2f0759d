// Descriptive statistics of a score batch: the ascending sort with its notice, range,
// midrange, median, mean, sample standard deviation, modes over the scores 1 to 100 and the
// skewness index, and the TEST STATISTICS screen.
#pragma once

#include "testkit/shell/state.h"

namespace kestro {

// Sorts score_list[1 .. score_count] into ascending order in place (a shell sort), after
// clearing the screen and showing "  Sorting....  " on row 11. Leaves bright white on black.
void sort_scores(Kestro& k);

// Sets statistics to the batch's (describe_scores) and sorts the batch. The batch must hold at
// least two scores that are not all equal.
void compute_statistics(Kestro& k);

// The TEST STATISTICS screen with its mode lines, ended by
// prompt_esc_or_continue (Esc: main menu).
void show_test_statistics(Kestro& k);

}  // namespace kestro
