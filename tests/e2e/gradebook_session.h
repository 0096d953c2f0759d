// tallowaybook in a real terminal, for the end-to-end tests: GradebookWindow, the built program
// started in a folder in a tmux window of its own at 80 x 25, with the key sequences the tests
// repeat; and GradebookSession, the fixture of a fresh data folder with one window in it.
// Include it from a tk_e2e_test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/temp_dir_testing.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {

// How the window starts the program.
struct GradebookOptions {
  std::string runner{};            // runs the program, such as "strace -o trace"
  std::vector<std::string> env{};  // "NAME=value" settings added to its environment
  std::string before{};            // shell commands run before it, each ended by ";"
  std::string after{};             // shell commands run after it, each started by ";"
};

// tallowaybook started in `cwd` in a tmux window of its own, waited for up to Screen #1. Its
// process id is written by the window's shell, before it becomes the program, into a folder
// of the window's own; with `after` commands the shell stays, and pid() is the shell's.
class GradebookWindow {
 public:
  explicit GradebookWindow(const std::string& cwd, const GradebookOptions& options = {});

  TmuxSession& session() { return *session_; }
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
  con::TempDir control_{con::TempDir::Cwd::kStay};
  std::unique_ptr<TmuxSession> session_;
  int pid_ = 0;
};

// The status line of page p of section s.
std::string page_line(int page, int section = 1);

// The fixture of the gradebook's terminal tests: a fresh data folder `dir` and the window
// that start() opens in it (after the test has put its files there, when it has any).
class GradebookSession : public ::testing::Test {
 protected:
  void start(const GradebookOptions& options = {}) {
    window = std::make_unique<GradebookWindow>(dir.path(), options);
  }
  TmuxSession& session() { return window->session(); }
  // Waits for `text` on row r (0: any row); records a failure with the screen otherwise.
  bool expect_row(int r, const std::string& text) { return window->expect_row(r, text); }

  con::TempDir dir{con::TempDir::Cwd::kStay};
  std::unique_ptr<GradebookWindow> window;
};

}  // namespace e2e
