// kestro's command line: the verbs that read batches from files (stats, items), --help and
// --version. Without arguments kestro is the full-screen program instead (main.cpp).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "console/file_system.h"

namespace kestro {

// Runs the command line `args` (without the program's name; at least one argument), its
// files read on `fs`: the report or the help on `out`, messages on `err` as "kestro: ...".
// Returns the exit status: 0 done, 1 input refused, 2 bad usage.
int run_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     con::FileSystem& fs);

}  // namespace kestro
