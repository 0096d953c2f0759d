// The easy grading table (menu letter E): for a test of N equally weighted items, the whole-
// number score for every count of wrong (or right) answers, five cells a row, 100 values a
// page.
#pragma once

#include "testkit/shell/state.h"

namespace kestro {

// Asks the number of items (refusing answers that do not begin with a digit and those that
// round to 0) and the kind of count, then shows the table page by page. Ends with the screen
// cleared, for the main menu; Esc at a page pause goes to the main menu at once.
void run_grading_table(Kestro& k);

}  // namespace kestro
