// tallowaybook-server's command line: serve, and the account commands.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "console/file_system.h"
#include "server/admin_verbs.h"

namespace srv {

// Runs the command line `args` (without the program's name), reading passwords from `input`,
// output on `out`, messages on `err` as "tallowaybook-server: ...". Returns the exit status:
// 0 done, 1 refused, 2 bad usage.
int run_command_line(const std::vector<std::string>& args, PasswordInput input, std::ostream& out,
                     std::ostream& err, con::FileSystem& fs);

}  // namespace srv
