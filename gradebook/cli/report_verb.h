// tallowaybook report CLASS --html OUT [--subsets NAMES]: the class report with its report
// cards (class_report.h) as a page, into OUT or on standard output for -.
#pragma once

#include <ostream>

#include "console/cli.h"
#include "console/file_system.h"

namespace gb {

// The report of the class named by the one operand of `line`, read as export reads it (under
// the class's reader lock, a change cut short finished first and told on `err`), its subset
// averages those of --subsets or, without it, of every Mark Based on of the class as export
// has them. Raises con::UsageError for a bad class name, a missing --html or bad --subsets;
// con::UserError when the class is not there or cannot be read, or OUT cannot be written or
// is a file of a class or of its backups.
con::ExitStatus run_report(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                           con::FileSystem& fs);

}  // namespace gb
