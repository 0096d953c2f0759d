// kestro, the test-analysis utility, as one entry function over a console: main() runs it on
// the terminal, tests run it on a headless console.
#pragma once

#include "console/console.h"

namespace kestro {

// Runs kestro from start-up to Quit (or until the user interrupts it) and returns the exit
// status. Reads and writes its data files in the current directory.
int run_kestro(con::Console& console);

}  // namespace kestro
