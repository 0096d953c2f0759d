// tallowaybook's command line: the commands that take a class in and out of the data folder
// beside the full-screen program (export, import, backups, restore), --help and --version.
// Without arguments tallowaybook is the full-screen program instead (main.cpp).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "console/file_system.h"

namespace gb {

// Runs the command line `args` (without the program's name; at least one argument) in the
// current directory, the data folder, on `fs`: the output on `out`, messages on `err` as
// "tallowaybook: ...". Returns the exit status: 0 done, 1 refused, 2 bad usage.
int run_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     con::FileSystem& fs);

}  // namespace gb
