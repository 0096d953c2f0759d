/*
 * Gives tests a scratch current directory, either an ordinary temporary folder or a small tmpfs,
 * with helpers that queue key presses, run the program on a headless console and read back files
 * and screen rows. The directory objects change the current directory of the whole process when
 * built and restore the earlier one when destroyed, so nested ones must end in reverse order.
 * Relative file names resolve inside the newest one.
 */
#include "gradebook/test_support.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/cp437.h"
#include "gradebook/startup/program.h"

namespace gb::testing {

DataDir::DataDir() {
  // mkdtemp overwrites the six X characters in place, so the pattern has to be a modifiable
  // string; afterwards it holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "gradebook-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

DataDir::~DataDir() {
  std::error_code ec;
  // The folder is left before it is deleted. The error_code overloads keep a failure from throwing
  // out of the destructor.
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

int run(con::HeadlessConsole& h) {
  try {
    return tallowaybook(h.console);
  } catch (const con::ScriptEnded&) {
    return kScriptEnded;
  }
}

std::string file_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool file_exists(const std::string& name) {
  return std::filesystem::exists(name);
}

void write_file(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string row_text(const con::HeadlessConsole& h, int r) {
  std::string row = h.row(r);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

void open_class_keys(con::ScriptBackend& keys, std::string_view name) {
  keys.press(con::kKeyEnter).type(name).press(con::kKeyEnter);
}

void create_class_keys(con::ScriptBackend& keys, std::string_view name) {
  open_class_keys(keys, name);
  keys.press(con::kKeyEnter);
}

void exit_keys(con::ScriptBackend& keys) {
  keys.press(con::kKeyEsc).press(con::kKeyDown).press(con::kKeyEnter);
}

std::string row_span(const con::HeadlessConsole& h, int r, int from, int to) {
  // Both ends are inclusive: 51 to 53 becomes substr(50, 3). The cut is made on the codes, one per
  // column, because a character can take several bytes once it is UTF-8.
  return con::cp437_to_utf8(h.row_codes(r).substr(from - 1, to - from + 1));
}

TmpfsDataDir::TmpfsDataDir(int kilobytes) : options_("size=" + std::to_string(kilobytes) + "k") {
  if (::geteuid() != 0) {
    skip_reason_ = "mounting a small tmpfs needs root";
    return;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "gradebook-disk-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options_.c_str()) != 0) {
    skip_reason_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    ::rmdir(path_.c_str());
    return;
  }
  // Set only after the mount succeeded: the destructor undoes nothing without it, and the early
  // returns above have not changed the current directory.
  mounted_ = true;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

TmpfsDataDir::~TmpfsDataDir() {
  if (!mounted_) return;
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  ::umount2(path_.c_str(), MNT_DETACH);
  ::rmdir(path_.c_str());
}

void TmpfsDataDir::set_read_only(bool read_only) {
  const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
  if (::mount("tmpfs", path_.c_str(), "tmpfs", flags, options_.c_str()) != 0) {
    throw std::runtime_error(std::string("remount failed: ") + std::strerror(errno));
  }
}

void TmpfsDataDir::fill(long leave) {
  struct statvfs st;
  if (::statvfs(path_.c_str(), &st) != 0) throw std::runtime_error("statvfs failed");
  // With 16 free blocks of 4096 bytes and leave 4096, 65536 - 4096 = 61440 bytes are written. If
  // leave exceeds the free space, the loop is skipped and FILLER stays empty.
  long bytes = static_cast<long>(st.f_bavail * st.f_frsize) - leave;
  const int fd = ::open((path_ + "/FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create FILLER");
  const std::string block(4096, 'x');
  while (bytes > 0) {
    const ssize_t n = ::write(fd, block.data(), std::min<long>(bytes, block.size()));
    if (n <= 0) break;
    bytes -= n;
  }
  ::close(fd);
}

void TmpfsDataDir::remove_filler() {
  ::unlink((path_ + "/FILLER").c_str());
}

}  // namespace gb::testing
