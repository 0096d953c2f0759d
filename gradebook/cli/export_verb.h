// tallowaybook export CLASS [-o FILE]: the class in the data folder as CSV (class_csv.h), on
// standard output or into FILE.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "console/cli.h"
#include "console/file_system.h"
#include "gradebook/model/class_image.h"

namespace gb {

// The export of the class named by the one operand of `line`, read under the class's lock
// (class_lock.h), which first finishes a change cut short and says so on `err`; -o/--output
// names the file to write (whole, through a temporary file), which may be no file of a class
// of the data folder (by any name, letter case or link) and nothing under its backups folder.
// Raises con::UserError when the class is not there or cannot be read, or for such an output;
// con::UsageError for a bad class name.
con::ExitStatus run_export(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                           con::FileSystem& fs);

// What the commands that read a class to report on it share with export (the report).

// Class `name` of the current directory read whole as export reads it: under the class's
// reader lock (class_lock.h), which first finishes a change cut short and says so on `err`.
// Raises con::UserError when the class is not there or cannot be read.
ClassImage read_class_to_report(con::FileSystem& fs, const std::string& name, std::ostream& err);

// Raises con::UserError when writing `output` would turn `what` (the CSV, the page) against
// the data: a file of a class in the data folder, reached by any name, case or link, would
// become it, and so would anything under backups/, which restore would then put back as a
// class. Standard output ("-") passes, and so does any output while class `name` is not
// there, which the command refuses first.
void check_output(con::FileSystem& fs, const std::string& name, const std::string& output,
                  std::string_view what);

}  // namespace gb
