// Helpers shared by the fuzz targets: a check that stops the run with a message (libFuzzer
// then saves the input as a crash), and a scratch folder (in memory where possible) to work in.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "console/temp_dir_testing.h"

// Stops the fuzz run when `cond` is false, naming the broken property.
#define FUZZ_CHECK(cond)                                                               \
  do {                                                                                 \
    if (!(cond)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)

namespace fuzz {

// Makes a new temporary folder the current directory for the rest of the run (removed when
// the run ends). It lies in /dev/shm when that exists, so that the file services' flushes to
// storage cost nothing while a target runs thousands of inputs a second.
inline void enter_scratch_folder() {
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec)) ::setenv("TMPDIR", "/dev/shm", 1);
  static con::TempDir scratch;
}

}  // namespace fuzz
