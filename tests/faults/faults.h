// Shared pieces of the fault tests: the gradebook in a tmux window with the key sequences the
// tests repeat, and file helpers. A data disk that fills up or is write-protected is a
// con::TempDir with a small tmpfs mounted on it (console/temp_dir.h). Include it from a
// tk_e2e_test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/temp_dir.h"
#include "tests/e2e/tmux_session.h"

namespace faults {

// Reading a whole file is e2e::read_file; this writes one.
using e2e::read_file;
inline void put(const std::string& path, const std::string& bytes) {
  con::put_file(path, bytes);
}

// tallowaybook started in `cwd` in a tmux window of its own, waited for up to Screen #1. Its
// process id is written by the window's shell, before it becomes the program, into a folder
// of the window's own. `runner` (such as "strace -o trace") runs the program when given, with
// the settings `env` ("NAME=value") added to its environment.
class GradebookWindow {
 public:
  explicit GradebookWindow(const std::string& cwd, const std::string& runner = "",
                           const std::vector<std::string>& env = {});

  e2e::TmuxSession& session() { return *session_; }
  int pid() const { return pid_; }
  // Closes the terminal: the tmux server goes, and the program gets its hang-up.
  void close_terminal() { session_.reset(); }

  // Waits for `text` on row r (0: any row); records a failure with the screen otherwise.
  bool expect_row(int r, const std::string& text);
  // Sends one key (a tmux key name) and waits for `status` on the status line. The sheet drops
  // keys typed while it is drawn, so a key that changes the section waits for it.
  void press(const std::string& key, const std::string& status);
  // From Screen #1 (or SCREEN #2 when `from_opening` is false) to the grade sheet of an
  // existing class, or of a new one through SCREEN #3's "Create a new class with this name. ".
  void open_class(const std::string& name, bool from_opening = true);
  void create_class(const std::string& name, bool from_opening = true);
  // Enter on Screen #1, once it shows.
  void leave_opening_screen();
  // SCREEN #2 with its name field cleared and `name` typed, then Enter.
  void type_class_name(const std::string& name);
  // Ten Tabs from column 1: the page is saved and the next one loaded. next_page also waits
  // for the status line of page `expected_page`.
  void leave_page();
  void next_page(int expected_page);
  // Esc, "Exit TALLOWAYBOOK to DOS ": the class is saved; the program ends with status 0.
  void exit_program();

 private:
  e2e::TempDir control_;
  std::unique_ptr<e2e::TmuxSession> session_;
  int pid_ = 0;
};

// Waits until process `pid` is gone; false at the timeout.
bool wait_gone(int pid);

// The lines of a printout (each ended by CR LF).
int count_lines(const std::string& bytes);

// The status line of page p of section s.
std::string page_line(int page, int section = 1);

}  // namespace faults
