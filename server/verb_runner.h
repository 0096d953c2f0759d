// Runs one of the programs' command-line verbs as a child process: a fixed argument list (no
// shell), the teacher's folder as its current directory, no environment, standard input from
// /dev/null, and what it writes on standard output and standard error collected. The verbs
// take the class locks themselves, so a class open in the teacher's window is refused as the
// verbs refuse it at a terminal.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace srv {

struct VerbRun {
  int status = -1;  // the exit status; 128 + n after signal n; -1 when it could not start
  std::string out, err;
};

// Runs `argv` (argv[0] the executable's path) in `folder`, waiting at most `limit` (then the
// process is killed) and keeping at most `max_output` bytes of each stream. Blocks.
VerbRun run_verb_process(const std::vector<std::string>& argv, const std::string& folder,
                         std::chrono::milliseconds limit = std::chrono::seconds(60),
                         size_t max_output = 64 * 1024 * 1024);

}  // namespace srv
