// kestro in a real terminal, for the end-to-end tests: KestroWindow, the built program started
// in a folder in tmux at 80 x 25 (alone, or inside a test's own shell command), waited for up
// to its first main menu; and KestroSession, the fixture of a fresh data directory holding the
// delivered RANGE.DAT with one window in it. Include it from a tk_e2e_test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/temp_dir_testing.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {

class KestroWindow {
 public:
  // kestro started in `cwd`; by `command` (run by sh -c there) when it is not empty.
  explicit KestroWindow(const std::string& cwd, const std::string& command = "");

  TmuxSession& session() { return *session_; }

  // Waits for `text` on row r (0: any row); records a failure with the screen otherwise.
  bool expect_row(int r, const std::string& text);
  // Waits for the main menu at the top of an otherwise blank screen.
  void expect_main_menu();
  // Quits from the main menu; the program ends with status 0.
  void quit();

 private:
  std::unique_ptr<TmuxSession> session_;
};

class KestroSession : public ::testing::Test {
 protected:
  KestroSession() : KestroSession("") {}
  // The same with `command` (run by sh -c in the data directory), which starts kestro.
  explicit KestroSession(const std::string& command);

  bool expect_row(int r, const std::string& text) { return window->expect_row(r, text); }
  void expect_main_menu() { window->expect_main_menu(); }
  void quit() { window->quit(); }

  con::TempDir dir{con::TempDir::Cwd::kStay};
  std::unique_ptr<KestroWindow> window;
  TmuxSession* session = nullptr;  // the window's
};

}  // namespace e2e
