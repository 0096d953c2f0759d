// The random selectors (menu letter R): a random answer key for a multiple-choice test, and a
// draw without repetition from a range of serially numbered items of an item bank, listing
// the items taken and the items left.
#pragma once

#include "testkit/shell/state.h"

namespace kestro {

// Seeds the generator from the time of day, then runs the module menu until its "Go to Main
// Menu" choice, which clears the screen and returns. Esc at a prompt_esc_or_continue pause goes
// to the main menu at once. An item draw replaces the score batch: score_count becomes the
// number of items drawn and score_list[1 .. score_count] holds them in ascending order.
void run_random_selectors(Kestro& k);

}  // namespace kestro
