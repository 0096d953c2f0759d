// tallowaybook-server serve: the server itself, on the root given with --root, until it gets
// SIGINT or SIGTERM, when it hangs up every program and waits for them to save and end.
#pragma once

#include <ostream>

#include "console/cli.h"
#include "console/file_system.h"

namespace srv {

// The serve command as a verb of con::run_verbs: its files on `fs`, the one-time password of a
// first account on `out`, the log on `log`.
con::Verb serve_verb(con::FileSystem& fs, std::ostream& out, std::ostream& log);

}  // namespace srv
