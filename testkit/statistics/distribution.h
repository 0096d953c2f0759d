// The screens that close a statistics run: the SCORE DISTRIBUTION by letter grade, the two
// SCORE RANKING pages listing every score from 100 to 0, and the STANDARD (Z) SCORES table for
// the raw scores 100 to 1.
#pragma once

#include "testkit/shell/state.h"

namespace kestro {

// The distribution by the current grade ranges, with percentages to tenths and the total of
// the unrounded percentages; ends with prompt_esc_or_continue (Esc: main menu).
void show_score_distribution(Kestro& k);

// Ranks of the scores obtained (equal scores share a rank) and the students at each score,
// scores 100 to 29 on the first page and 28 to 0 on the second; each page ends with
// prompt_esc_or_continue (Esc: main menu).
void show_score_ranking(Kestro& k);

// The Z table (six cells a row, each z as z_score of batch.h gives it) ended by wait_key_main_menu;
// the screen is then cleared.
void show_z_scores(Kestro& k);

}  // namespace kestro
