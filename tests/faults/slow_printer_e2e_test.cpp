// A printer that takes its time: PRINTER.TXT is a FIFO whose reader holds the printing back,
// so that an Esc typed near the end of a printing reaches the program's terminal while the
// program is still printing, and is first read once the printing ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/faults/faults.h"

namespace faults {
namespace {

// The reading end of a FIFO, opened before the program opens it for writing.
class FifoReader {
 public:
  explicit FifoReader(const std::string& path)
      : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~FifoReader() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  // Bytes in the pipe, not yet read.
  int queued() const {
    int n = -1;
    ioctl(fd_, FIONREAD, &n);
    return n;
  }
  // Puts `bytes` into the pipe through a writer of its own, closed again at once.
  bool put(const std::string& bytes) const {
    const int w = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    const bool ok =
        w >= 0 && ::write(w, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (w >= 0) ::close(w);
    return ok;
  }
  // The next n bytes, or fewer when nothing arrives for the default timeout.
  std::string read_exactly(size_t n) const {
    std::string all;
    while (all.size() < n) {
      pollfd p = {fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(e2e::kDefaultTimeout.count())) <= 0) return all;
      char buf[4096];
      const ssize_t got = ::read(fd_, buf, std::min(sizeof buf, n - all.size()));
      if (got <= 0) return all;
      all.append(buf, static_cast<size_t>(got));
    }
    return all;
  }
  // Everything up to the end of the file (the last writer closed it); stops early when nothing
  // arrives for the default timeout.
  std::string read_to_end() const {
    std::string all;
    for (;;) {
      pollfd p = {fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(e2e::kDefaultTimeout.count())) <= 0) return all;
      char buf[4096];
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) return all;
      all.append(buf, static_cast<size_t>(n));
    }
  }

 private:
  std::string path_;
  int fd_;
};

// Whether process `pid` is in a write to the file `path` (x86-64 system call 1, on a
// descriptor of that file): a write that the printer holds back.
bool writing_to(int pid, const std::string& path) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::istringstream call(con::file_bytes(proc + "/syscall"));
  long number = -1;
  std::string fd;
  call >> number >> fd;
  if (number != 1 || fd.empty()) return false;
  std::error_code ec;
  const auto file =
      std::filesystem::read_symlink(proc + "/fd/" + std::to_string(std::stol(fd, nullptr, 16)), ec);
  return !ec && file == std::filesystem::canonical(path, ec);
}

// Makes the printer's pipe one memory page long and fills it with `filler`, one byte more
// than leaves room for a write of `bytes` (less than a page): a write of at most a page goes
// into a pipe whole or not at all, so that write waits until the filler is read.
void fill_pipe(const FifoReader& printer, size_t bytes, std::string& filler) {
  ASSERT_GE(printer.fd(), 0);
  const int page = static_cast<int>(sysconf(_SC_PAGESIZE));
  ASSERT_LT(bytes, static_cast<size_t>(page));
  ASSERT_EQ(fcntl(printer.fd(), F_SETPIPE_SZ, page), page);
  filler.assign(static_cast<size_t>(page) - bytes + 1, 'x');
  ASSERT_TRUE(printer.put(filler));
}

// Prints the whole gradebook (F3, Print Continuously) into the FIFO `path`, read as fast as it
// comes; returns what was printed. The printer file is closed after the sheet is drawn again.
std::string print_through(GradebookWindow& window, const std::string& path) {
  const FifoReader reader(path);
  EXPECT_GE(reader.fd(), 0);
  window.session().send_keys({"F3"});
  EXPECT_TRUE(window.expect_row(0, "SCREEN #7"));
  window.session().send_keys({"Enter"});
  return reader.read_to_end();
}

// Esc reaches the terminal while the printing's one page (one sheet) waits for the printer,
// which takes it in one write at the end of the page: the program reads the Esc only after
// its last look for Esc, in the discard of keys typed ahead that follows the printing. The
// discard must take it; the grade sheet must not read it as its exit key (SCREEN #8).
TEST(SlowPrinter, EscTypedAtTheEndOfAPrintingIsDiscarded) {
  con::TempDir dir{con::TempDir::Cwd::kStay};
  GradebookWindow window(dir.path());
  window.create_class("abc");
  window.session().send_keys({"Left"});
  window.session().send_text("smith\r");
  ASSERT_TRUE(window.expect_row(5, "│SMITH             │"));

  // A first printing, read as fast as it comes, tells how many bytes one printing sends. The
  // printer file is closed after the sheet is drawn again, so keys typed after its end are
  // not among the keys typed ahead that the drawing throws away.
  const std::string fifo = dir.file("PRINTER.TXT");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string printout = print_through(window, fifo);
  ASSERT_EQ(count_lines(printout), 66);
  ASSERT_TRUE(printout.ends_with("\r\n\r\n\r\n"));

  // The pipe filled so that the page does not fit.
  FifoReader printer(fifo);
  std::string filler;
  ASSERT_NO_FATAL_FAILURE(fill_pipe(printer, printout.size(), filler));

  window.session().send_keys({"F3"});
  ASSERT_TRUE(window.expect_row(0, "SCREEN #7"));
  window.session().send_keys({"Enter"});
  ASSERT_TRUE(poll_until([&] { return writing_to(window.pid(), fifo); }))
      << "the printing waits for the printer";
  EXPECT_EQ(printer.queued(), static_cast<int>(filler.size())) << "nothing of the page yet";

  window.session().send_keys({"Escape"});
  ASSERT_TRUE(window.session().wait_for(
      [&](const std::vector<std::string>&) { return window.session().pending_input() > 0; }));
  EXPECT_EQ(printer.read_to_end(), filler + printout);

  // Keys are read in order: once F1's help box shows, the Esc before it has been dealt with.
  window.session().send_keys({"F1"});
  ASSERT_TRUE(window.expect_row(0, " Help Menu ")) << "the Esc opened the exit menu";
  for (const std::string& line : window.session().screen()) {
    EXPECT_EQ(line.find("SCREEN #8"), std::string::npos) << window.session().dump();
  }
  window.session().send_keys({"Enter"});
  ASSERT_TRUE(window.expect_row(25, page_line(1)));
  window.exit_program();
}

// A 7 and an Esc typed while the printer holds the program back at the end of page 1 reach
// it in one read, when the drawing of page 2 throws the keys typed ahead away: the Esc among
// them stops the printing all the same, and Continue prints page 2 whole.
TEST(SlowPrinter, EscTypedWhileThePrinterHoldsTheProgramBackStopsThePrinting) {
  con::TempDir dir{con::TempDir::Cwd::kStay};
  GradebookWindow window(dir.path());
  window.create_class("abc");
  window.session().send_keys({"Left"});
  window.session().send_text("smith\r");
  window.session().send_keys({"Tab"});
  window.next_page(2);  // two pages of one section each

  // A first printing, read as fast as it comes, gives the text of both pages.
  const std::string fifo = dir.file("PRINTER.TXT");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string printout = print_through(window, fifo);
  ASSERT_EQ(count_lines(printout), 2 * 66);
  ASSERT_TRUE(window.expect_row(25, page_line(2)));
  size_t page_one = 0;
  for (int line = 0; line < 66; ++line) page_one = printout.find("\r\n", page_one) + 2;

  // The pipe filled so that page 1, one write, does not fit.
  FifoReader printer(fifo);
  std::string filler;
  ASSERT_NO_FATAL_FAILURE(fill_pipe(printer, page_one, filler));

  window.session().send_keys({"F3"});
  ASSERT_TRUE(window.expect_row(0, "SCREEN #7"));
  window.session().send_keys({"Enter"});
  ASSERT_TRUE(poll_until([&] { return writing_to(window.pid(), fifo); }))
      << "the printing waits for the printer";
  EXPECT_EQ(printer.queued(), static_cast<int>(filler.size())) << "nothing of page 1 yet";
  window.session().send_keys({"7", "Escape"});
  ASSERT_TRUE(window.session().wait_for(
      [&](const std::vector<std::string>&) { return window.session().pending_input() > 0; }));
  EXPECT_EQ(printer.read_exactly(filler.size() + page_one), filler + printout.substr(0, page_one));
  ASSERT_TRUE(window.expect_row(0, "Continue Printing")) << "the Esc was lost";
  window.session().send_keys({"Enter"});
  EXPECT_EQ(printer.read_to_end(), printout.substr(page_one));
  ASSERT_TRUE(window.expect_row(25, page_line(2)));
  window.exit_program();
}

}  // namespace
}  // namespace faults
