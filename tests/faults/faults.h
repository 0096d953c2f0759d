// Shared pieces of the fault tests, over the terminal fixtures of both programs
// (tests/e2e/gradebook_session.h, tests/e2e/kestro_session.h). A data disk that fills up or is
// write-protected is a con::TempDir with a small tmpfs mounted on it (console/temp_dir_testing.h).
// Include it from a tk_e2e_test.
#pragma once

#include <string>
#include <vector>

#include "gradebook/reports/paper_testing.h"
#include "tests/e2e/gradebook_session.h"
#include "tests/e2e/kestro_session.h"

namespace faults {

using e2e::GradebookOptions;
using e2e::GradebookWindow;
using e2e::KestroWindow;
using e2e::page_line;
using e2e::poll_until;

// Waits until process `pid` is gone; false at the timeout.
bool wait_gone(int pid);

// The command-line prefix that runs a program under strace and stops it (SIGSTOP) right after
// its k-th `call` ("openat", "flock") on one of `files` in folder `dir` (named as the program
// names them, relative to `dir`): a race made to order. strace writes its trace to `log`. The
// leak checker of a sanitizer build cannot run under ptrace, so the program must have
// ASAN_OPTIONS with detect_leaks=0.
std::vector<std::string> stopped_after_call(const std::string& dir,
                                            const std::vector<std::string>& files,
                                            const std::string& call, int k, const std::string& log);

// Whether the trace `log` says its program has stopped: only then may it be sent SIGCONT (a
// SIGCONT that comes before the stop is passed over, and the program stays stopped).
bool trace_says_stopped(const std::string& log);

// The child of process `parent` that runs the program `name` (strace's program, once strace
// has started it; strace's own short-lived children do not count); 0 at the timeout.
int child_of(int parent, const std::string& name = "tallowaybook");

// Whether process `pid` sleeps in nanosleep or clock_nanosleep (as a command waiting for a
// lock does between its tries).
bool sleeps(int pid);

// A program run in folder `dir` without a terminal, in the background, with `env` added to its
// environment; wait() waits for its end.
class Background {
 public:
  Background(const std::string& dir, const std::vector<std::string>& argv,
             const std::vector<std::string>& env = {});
  ~Background();
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  int pid() const { return pid_; }
  bool ended();
  // The exit status (128 + n after signal n), what it wrote on standard output and error.
  e2e::ProgramRun wait();

 private:
  con::TempDir out_{con::TempDir::Cwd::kStay};
  int pid_ = -1;
  int status_ = -1;
  bool reaped_ = false;
};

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
