// Shared pieces of the fault tests, over the terminal fixtures of both programs
// (tests/e2e/gradebook_session.h, tests/e2e/kestro_session.h). A data disk that fills up or is
// write-protected is a con::TempDir with a small tmpfs mounted on it (console/temp_dir_testing.h).
// Include it from a tk_e2e_test.
#pragma once

#include <string>

#include "gradebook/reports/paper_testing.h"
#include "tests/e2e/gradebook_session.h"
#include "tests/e2e/kestro_session.h"

namespace faults {

using e2e::GradebookOptions;
using e2e::GradebookWindow;
using e2e::KestroWindow;
using e2e::page_line;

// Waits until process `pid` is gone; false at the timeout.
bool wait_gone(int pid);

// The lines of a printout (each ended by CR LF).
inline int count_lines(const std::string& bytes) {
  return gb::testing::Paper{bytes}.lines();
}

// From kestro's grade-range view (V on the main menu): 2, the change of the ranges to A 85,
// B 75, C 65 and D 55; what follows is the writing of RANGE.DAT.
void change_ranges(KestroWindow& k);
// The line of RANGE.DAT that change_ranges() writes.
inline const std::string kChangedRanges = "85,84,75,74,65,64,55,54\r\n";

// From kestro's main menu: F, 2, then the weightings declared and verified: passing score 60,
// no homework, no quizzes, one test of 40 %, so that the final exam counts 60 %; what
// follows is the writing of EVAL.DAT.
void declare_weightings(KestroWindow& k);
// The line of EVAL.DAT that declare_weightings() writes.
inline const std::string kDeclaredWeightings =
    "60,0,0,0,0,0,0,0,0,0,0,0,0,1,40,0,0,0,0,0,0,0,0,0,60\r\n";

}  // namespace faults
