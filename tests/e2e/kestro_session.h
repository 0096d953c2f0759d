// kestro in a real terminal, for the end-to-end tests of its functions: a fresh data
// directory holding the delivered RANGE.DAT, the built program started there in tmux at
// 80 x 25 (alone, or inside a test's own shell command), and the first main menu on the
// screen. Include it from a tk_e2e_test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace e2e {

class KestroSession : public ::testing::Test {
 protected:
  KestroSession() : KestroSession(TK_KESTRO) {}
  // The same with `command` (run by sh -c in the data directory), which starts kestro.
  explicit KestroSession(const std::string& command) {
    std::filesystem::copy_file(TK_RANGE_DAT, dir.file("RANGE.DAT"));
    session = std::make_unique<TmuxSession>(command, TmuxOptions{.cwd = dir.path()});
    expect_row(24, "[ Press Letter of Your Choice ]");
  }

  // Waits for `text` on row r (0: any row); the screen in the failure message.
  bool expect_row(int r, const std::string& text) {
    const bool shown = session->wait_for_text(r, text);
    EXPECT_TRUE(shown) << "row " << r << ": " << text << "\n" << session->dump();
    return shown;
  }

  // Waits for the main menu at the top of an otherwise blank screen.
  void expect_main_menu() {
    expect_row(12, "[ Press Letter of Your Choice ]");
    EXPECT_EQ(session->row(1), std::string(33, ' ') + "◄ MAIN MENU ►");
    const std::vector<std::string> screen = session->screen();
    for (int r = 13; r <= 25; ++r) EXPECT_EQ(screen[r - 1], "") << "row " << r;
  }

  // Quits from the main menu; the program ends with status 0.
  void quit() {
    session->send_keys({"q"});
    EXPECT_EQ(session->wait_exit(), 0) << session->dump();
  }

  con::TempDir dir{con::TempDir::Cwd::kKeep};
  std::unique_ptr<TmuxSession> session;
};

}  // namespace e2e
