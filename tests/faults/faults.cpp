#include "tests/faults/faults.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace faults {

void put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TmpfsDisk::TmpfsDisk(long bytes) : options_("size=" + std::to_string(bytes)) {
  if (::geteuid() != 0) {
    why_ = "mounting a small tmpfs needs root";
    return;
  }
  if (::mount("tmpfs", path().c_str(), "tmpfs", 0, options_.c_str()) != 0) {
    why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

TmpfsDisk::~TmpfsDisk() {
  if (mounted_) ::umount2(path().c_str(), MNT_DETACH);
}

bool TmpfsDisk::set_read_only(bool read_only) {
  const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
  return ::mount("tmpfs", path().c_str(), "tmpfs", flags, options_.c_str()) == 0;
}

void TmpfsDisk::fill() {
  const int fd = ::open(file("FILLER").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  const std::string block(4096, 'x');
  // Whole blocks while they fit, then single bytes up to the last one.
  for (size_t size = block.size(); size > 0; size /= 2) {
    while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  }
  ::close(fd);
}

void TmpfsDisk::remove_filler() {
  ::unlink(file("FILLER").c_str());
}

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

std::string page_line(int page, int section) {
  return "Page " + std::to_string(page) + " - " + std::to_string(section);
}

}  // namespace faults
