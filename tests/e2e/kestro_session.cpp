/*
 * Starts kestro in a tmux session and checks its screens by waiting for text first and comparing
 * whole rows afterwards.
 */
#include "tests/e2e/kestro_session.h"

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

KestroWindow::KestroWindow(const std::string& cwd, const std::string& command)
    : session_(std::make_unique<TmuxSession>(command.empty() ? TK_KESTRO : command,
                                             TmuxOptions{.cwd = cwd})) {
  expect_row(24, "[ Press Letter of Your Choice ]");
}

bool KestroWindow::expect_row(int r, const std::string& text) {
  const bool shown = session_->wait_for_text(r, text);
  EXPECT_TRUE(shown) << "row " << r << ": " << text << "\n" << session_->dump();
  return shown;
}

void KestroWindow::expect_main_menu() {
  // Waiting for the prompt on row 12 comes first, because the checks after it read the screen just
  // once and do not wait.
  expect_row(12, "[ Press Letter of Your Choice ]");
  EXPECT_EQ(session_->row(1), std::string(33, ' ') + "◄ MAIN MENU ►");
  const std::vector<std::string> screen = session_->screen();
  for (int r = 13; r <= 25; ++r) EXPECT_EQ(screen[r - 1], "") << "row " << r;
}

void KestroWindow::quit() {
  session_->send_keys({"q"});
  EXPECT_EQ(session_->wait_exit(), 0) << session_->dump();
}

KestroSession::KestroSession(const std::string& command) {
  // The data file must be in place before the window starts the program in that folder. The
  // session pointer is borrowed and lasts only as long as the window.
  std::filesystem::copy_file(TK_RANGE_DAT, dir.file("RANGE.DAT"));
  window = std::make_unique<KestroWindow>(dir.path(), command);
  session = &window->session();
}

}  // namespace e2e
