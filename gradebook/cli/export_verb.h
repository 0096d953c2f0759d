// tallowaybook export CLASS [-o FILE]: the class in the data folder as CSV (class_csv.h), on
// standard output or into FILE.
#pragma once

#include <ostream>

#include "console/cli.h"
#include "console/file_system.h"

namespace gb {

// The export of the class named by the one operand of `line`, read under the class's lock
// (class_lock.h), which first finishes a change cut short and says so on `err`; -o/--output
// names the file to write (whole, through a temporary file), which may be no file of a class
// of the data folder (by any name, letter case or link) and nothing under its backups folder.
// Raises con::UserError when the class is not there or cannot be read, or for such an output;
// con::UsageError for a bad class name.
con::ExitStatus run_export(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                           con::FileSystem& fs);

}  // namespace gb
