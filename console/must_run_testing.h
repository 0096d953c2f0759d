// For tests: a test that cannot run on this machine (no root to mount a tmpfs, a tool not
// installed) is skipped on a developer's machine, but fails where every test must run: under
// CI (CI set) and under ./test (TK_RUN_ALL set), so that a green run never hides a test that
// did not run. Header-only; include it after gtest.
#pragma once

#include <cstdlib>

namespace con {

// Whether every test must run here (CI or TK_RUN_ALL set in the environment).
inline bool every_test_must_run() {
  return std::getenv("CI") != nullptr || std::getenv("TK_RUN_ALL") != nullptr;
}

}  // namespace con

// Unless `condition` holds, skips the test with `why` or, where every test must run, fails it.
// Returns from the calling function either way (use it in a test body or SetUp).
#define TK_SKIP_UNLESS(condition, why)                                     \
  do {                                                                     \
    if (!(condition)) {                                                    \
      if (::con::every_test_must_run()) FAIL() << "cannot run: " << (why); \
      GTEST_SKIP() << (why);                                               \
    }                                                                      \
  } while (0)
