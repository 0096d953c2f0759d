#include "tests/faults/faults.h"

#include <chrono>
#include <string>
#include <thread>

namespace faults {

GradebookWindow::GradebookWindow(const std::string& cwd, const std::string& runner,
                                 const std::vector<std::string>& env) {
  const std::string pid_file = control_.file("pid");
  const std::string program = runner.empty() ? TK_TALLOWAYBOOK : runner + " " + TK_TALLOWAYBOOK;
  session_ = std::make_unique<e2e::TmuxSession>("echo $$ > " + pid_file + "; exec " + program,
                                                e2e::TmuxOptions{.cwd = cwd, .env = env});
  expect_row(8, "Screen #1");
  pid_ = std::stoi(read_file(pid_file));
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

bool wait_gone(int pid) {
  const auto deadline = std::chrono::steady_clock::now() + e2e::kDefaultTimeout;
  for (;;) {
    // Gone, or a zombie that nobody has reaped yet: either way it has ended.
    const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    const size_t paren = stat.rfind(')');
    if (stat.empty() || (paren != std::string::npos && stat.compare(paren + 2, 1, "Z") == 0)) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int count_lines(const std::string& bytes) {
  int n = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) {
    ++n;
  }
  return n;
}

std::string page_line(int page, int section) {
  return "Page " + std::to_string(page) + " - " + std::to_string(section);
}

}  // namespace faults
