// tallowaybook as a whole: start-up, then the places the program goes on at (the opening
// screen, class selection, the grade sheet, the continuations of the error recovery) until
// it ends. The same entry runs on the terminal and headless in tests.
#pragma once

#include "console/console.h"
#include "gradebook/state.h"

namespace gb {

// Runs the gradebook on `console` in the current directory (the data disk) and returns its
// exit status. When the user asks the program to end (con::Interrupted) while a class is open
// on the grade sheet, the page on screen is saved as the exit menu would save it; the program
// then ends with "Tallowaybook Terminated".
int tallowaybook(con::Console& console);

// The grade sheet with the commands built on it: the key loop, and F2, F3 and the exit menu
// when it hands them over, each followed by the bounds check of the cursor. Returns the place
// the program goes on at when the exit menu leaves the sheet.
Place run_sheet(Gradebook& g);

// Runs the program from `place` until it leaves the grade sheet or a run-time error sends it
// elsewhere; returns the next place (kEnd when the program is over).
Place run_from(Gradebook& g, Place place);

}  // namespace gb
