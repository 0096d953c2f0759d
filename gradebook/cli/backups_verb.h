// tallowaybook backups CLASS and tallowaybook restore CLASS [N]: the backups kept before the
// commands that rewrite a whole class (classfiles/backups.h), listed, and one of them put
// back.
#pragma once

#include <ostream>

#include "console/cli.h"
#include "console/file_system.h"

namespace gb {

// The backups of the class named by the one operand of `line`, newest first, one a line on
// `out`: the number, the time it was made and the command it was made before. Nothing for a
// class without backups. Raises con::UserError when there is neither the class nor a backup of
// it, con::UsageError for a bad command line.
con::ExitStatus run_backups(const con::CommandLine& line, std::ostream& out, con::FileSystem& fs);

// Puts backup N of CLASS back (operands CLASS [N]; the newest without N), after backing the
// class up as it is; says on `out` what it did. The three files are written completely or not
// at all, and never while the class is open in a window. Raises con::UserError for a class
// without backups, a backup that is not there or cannot be read, a class open in a window, or
// files that cannot be written; con::UsageError for a bad command line or N.
con::ExitStatus run_restore(const con::CommandLine& line, std::ostream& out, con::FileSystem& fs);

}  // namespace gb
