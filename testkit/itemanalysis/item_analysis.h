// Item analysis (menu letter D): asks for the total of tests and the group size, then, item
// by item, for the three counts of right answers, checks them and shows the corrected
// difficulty and discriminability indices with their suggested judgements.
#pragma once

#include "testkit/shell/state.h"

namespace kestro {

// Runs the item-analysis dialogue from its title screen. Returns with a cleared screen when
// the teacher types F at a prompt that offers it; Esc at a press-Esc line goes to the main
// menu through ToMainMenu. Nothing is kept from one run to the next.
void run_item_analysis(Kestro& k);

}  // namespace kestro
