// tallowaybook backups CLASS and tallowaybook restore CLASS [N]: the backups kept before the
// commands that rewrite a whole class (classfiles/backups.h), listed, and one of them put
// back.
#pragma once

#include <ostream>

#include "console/cli.h"
#include "console/file_system.h"

namespace gb {

// The whole backups of the class named by the one operand of `line`, newest first, one a
// line on `out`: the number, the time it was made and the command it was made before.
// Nothing for a class without backups. Read under the class's lock (class_lock.h), which
// first finishes a change cut short and says so on `err`. Raises con::UserError when there
// is neither the class nor a backup of it, con::UsageError for a bad command line.
con::ExitStatus run_backups(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                            con::FileSystem& fs);

// Puts backup N of CLASS back (operands CLASS [N]; the newest whole one without N), after
// backing the class up as it is; says on `out` what it did, and on `err` what a change cut
// short that it found was. The three files change through one commit (class_commit.h), under
// the class's lock. Raises con::UserError for a class without backups, a backup that is not
// there, not whole or cannot be read, a class open in a window or held by another command,
// or files that cannot be written; con::UsageError for a bad command line or N.
con::ExitStatus run_restore(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                            con::FileSystem& fs);

}  // namespace gb
