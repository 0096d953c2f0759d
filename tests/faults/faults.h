// Shared pieces of the fault tests, over the gradebook's terminal fixture
// (tests/e2e/gradebook_session.h). A data disk that fills up or is write-protected is a
// con::TempDir with a small tmpfs mounted on it (console/temp_dir_testing.h). Include it from a
// tk_e2e_test.
#pragma once

#include <string>

#include "gradebook/reports/paper_testing.h"
#include "tests/e2e/gradebook_session.h"

namespace faults {

using e2e::GradebookOptions;
using e2e::GradebookWindow;
using e2e::page_line;

// Waits until process `pid` is gone; false at the timeout.
bool wait_gone(int pid);

// The lines of a printout (each ended by CR LF).
inline int count_lines(const std::string& bytes) {
  return gb::testing::Paper{bytes}.lines();
}

}  // namespace faults
