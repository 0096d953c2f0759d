// kestro, the test-analysis utility, as one entry function over a console: main() runs it on
// the terminal, tests run it on a headless console.
#pragma once

#include "console/console.h"

namespace kestro {

// Runs kestro from start-up to Quit and returns the exit status, 0. An interrupt (Ctrl-C,
// SIGTERM, a closed terminal) clears the screen as Quit does and passes con::Interrupted on.
// Reads and writes its data files in the current directory.
int run_kestro(con::Console& console);

}  // namespace kestro
