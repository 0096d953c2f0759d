// Final score to pass (menu letter F): the module menu; the computation of the score a
// student needs on the final exam from the weightings in EVAL.DAT; the view of those
// weightings; and the dialogue that declares them and writes the file.
#pragma once

#include "testkit/shell/state.h"

namespace kestro {

// Runs the module from its menu until the teacher chooses the main menu there or at the
// result screen; returns with a cleared screen. Esc at a press-Esc line goes to the main
// menu through ToMainMenu.
void run_final_score(Kestro& k);

}  // namespace kestro
