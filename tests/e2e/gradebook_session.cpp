/*
 * Drives the gradebook program in a tmux session by sending keys and waiting for text. The
 * sequences that cross several screens call expect_row between them, so that keys are not sent
 * before the screen meant to take them is up. A wait that fails is recorded as a test failure but
 * does not stop the sequence.
 */
#include "tests/e2e/gradebook_session.h"

#include <string>

namespace e2e {

GradebookWindow::GradebookWindow(const std::string& cwd, const GradebookOptions& options) {
  const std::string pid_file = control_.file("pid");
  const std::string program =
      options.runner.empty() ? TK_TALLOWAYBOOK : options.runner + " " + TK_TALLOWAYBOOK;
  // exec replaces the shell within the same process, so the id echoed before it still fits
  // afterwards. Commands in options.after need the shell to live on, hence no exec then.
  const std::string command = "echo $$ > " + pid_file + "; " + options.before +
                              (options.after.empty() ? "exec " + program : program + options.after);
  session_ = std::make_unique<TmuxSession>(command, TmuxOptions{.cwd = cwd, .env = options.env});
  expect_row(8, "Screen #1");
  // Once Screen #1 shows, the shell has already written the file; read earlier it could be empty,
  // and stoi throws on empty text.
  pid_ = std::stoi(con::file_bytes(pid_file));
}

bool GradebookWindow::expect_row(int r, const std::string& text) {
  const bool shown = session_->wait_for_text(r, text);
  EXPECT_TRUE(shown) << "row " << r << ": " << text << "\n" << session_->dump();
  return shown;
}

void GradebookWindow::press(const std::string& key, const std::string& status) {
  session_->send_keys({key});
  expect_row(25, status);
}

void GradebookWindow::leave_opening_screen() {
  expect_row(8, "Screen #1");
  session_->send_keys({"Enter"});
}

void GradebookWindow::type_class_name(const std::string& name) {
  expect_row(1, "SCREEN #2");
  // DC is tmux's name for the Delete key; the old name has to go before the new one is typed.
  for (int i = 0; i < 8; ++i) session_->send_keys({"DC"});
  session_->send_text(name);
  session_->send_keys({"Enter"});
}

void GradebookWindow::open_class(const std::string& name, bool from_opening) {
  if (from_opening) leave_opening_screen();
  type_class_name(name);
  expect_row(25, "Page ");
}

void GradebookWindow::create_class(const std::string& name, bool from_opening) {
  if (from_opening) leave_opening_screen();
  type_class_name(name);
  expect_row(0, "class not found on your Data disk.");
  session_->send_keys({"Enter"});
  expect_row(25, page_line(1));
}

void GradebookWindow::leave_page() {
  for (int i = 0; i < 10; ++i) session_->send_keys({"Tab"});
}

void GradebookWindow::next_page(int expected_page) {
  leave_page();
  expect_row(25, page_line(expected_page));
}

void GradebookWindow::exit_program() {
  session_->send_keys({"Escape"});
  expect_row(0, "Exit TALLOWAYBOOK to DOS");
  session_->send_keys({"Down", "Enter"});
  EXPECT_EQ(session_->wait_exit(), 0) << session_->dump();
  EXPECT_EQ(session_->row(1), "Tallowaybook Terminated");
}

std::string page_line(int page, int section) {
  return "Page " + std::to_string(page) + " - " + std::to_string(section);
}

}  // namespace e2e
