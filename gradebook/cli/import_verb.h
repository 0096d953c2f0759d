// tallowaybook import CLASS FILE [--merge]: a new class from an export or a roster
// (import_file.h), or with --merge the new names of FILE in the empty slots of a class. The
// class's three files are written completely or not at all, and never while the class is
// open in a window.
#pragma once

#include <ostream>

#include "console/cli.h"
#include "console/file_system.h"

namespace gb {

// The import named by the operands of `line` (CLASS FILE; FILE "-" is standard input); says
// on `out` what it did, and on `err` when a roster's lines that hold commas were each taken
// as one name. Raises con::UserError when the file or a value in it is refused, the
// class exists (without --merge) or does not (with it), it is open in a window, there is no
// room for the names, or the files cannot be written; con::UsageError for a bad command line.
con::ExitStatus run_import(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                           con::FileSystem& fs);

}  // namespace gb
