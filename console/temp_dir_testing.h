// For tests: a fresh temporary directory, the current directory for the life of the object
// unless asked otherwise, and a small tmpfs mounted there when the test runs as root
// (full-disk and read-only cases, with a filler file that uses up the free space); and the
// file helpers every test uses, a FIFO, a device or a socket under a file's name among them.
// Header-only; tests include it, programs do not.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace con {

class TempDir {
 public:
  // Whether the directory becomes the current directory while the object lives (headless
  // tests), or the current directory stays as it is (terminal tests, which name their folders).
  enum class Cwd { kEnter, kStay };

  explicit TempDir(Cwd cwd = Cwd::kEnter) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tk-test.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (cwd == Cwd::kEnter) {
      old_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~TempDir() {
    std::error_code ec;
    if (!old_.empty()) std::filesystem::current_path(old_, ec);
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Mounts a tmpfs of `bytes` on the directory (and enters it again, when it was entered).
  // Returns false, with the reason in `why`, when the test is not root or the mount is refused.
  bool mount_tmpfs(long bytes, std::string& why) {
    if (::geteuid() != 0) {
      why = "needs root to mount a tmpfs";
      return false;
    }
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
      return false;
    }
    mounted_ = true;
    if (!old_.empty()) std::filesystem::current_path(path_);
    return true;
  }
  // Remounts the tmpfs read-only (true) or writable (false).
  bool set_read_only(bool read_only) {
    const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
    return mounted_ && ::mount(nullptr, path_.c_str(), nullptr, flags, nullptr) == 0;
  }
  bool mounted() const { return mounted_; }

  // Uses up the free space with the file FILLER until about `leave` bytes are left; with
  // `leave` 0, until not one more byte fits. remove_filler() frees the space again.
  void fill(long leave = 0) {
    struct statvfs st {};
    if (::statvfs(path_.c_str(), &st) != 0) throw std::runtime_error("statvfs failed");
    long bytes = static_cast<long>(st.f_bavail * st.f_frsize) - leave;
    const int fd = ::open(file("FILLER").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) throw std::runtime_error("cannot create FILLER");
    const std::string block(4096, 'x');
    while (bytes > 0) {
      const ssize_t n = ::write(fd, block.data(), std::min<long>(bytes, block.size()));
      if (n <= 0) break;
      bytes -= n;
    }
    // Whole blocks while they fit, then smaller writes down to a single byte.
    for (size_t size = block.size(); leave == 0 && size > 0; size /= 2) {
      while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
      }
    }
    ::close(fd);
  }
  void remove_filler() { ::unlink(file("FILLER").c_str()); }

 private:
  std::string path_;
  std::filesystem::path old_;  // the current directory before, when this one was entered
  bool mounted_ = false;
};

// The whole contents of a file ("" when it cannot be opened or read: a directory, or a /proc
// file whose process ends while it is read, where the stream raises rather than ending).
inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  return in.bad() ? "" : bytes;
}

// Creates or replaces a file with exactly these bytes.
inline void put_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Something other than a regular file under a data file's name: a FIFO (opening it waits
// for the other end, reading it for a writer), a link to /dev/zero (an endless file of
// character 0) or a Unix socket (which cannot be opened at all).
enum class NotAFile { kFifo, kZeroDevice, kSocket };

inline const char* name_of(NotAFile kind) {
  switch (kind) {
    case NotAFile::kFifo:
      return "a FIFO";
    case NotAFile::kZeroDevice:
      return "a link to /dev/zero";
    case NotAFile::kSocket:
      return "a socket";
  }
  return "";
}

// Makes `path` (which must not exist) one of those; throws when it cannot.
inline void make_not_a_file(const std::string& path, NotAFile kind) {
  bool made = false;
  if (kind == NotAFile::kFifo) made = ::mkfifo(path.c_str(), 0644) == 0;
  if (kind == NotAFile::kZeroDevice) made = ::symlink("/dev/zero", path.c_str()) == 0;
  if (kind == NotAFile::kSocket) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    made = fd >= 0 && path.size() < sizeof address.sun_path &&
           ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
  }
  if (!made) throw std::runtime_error("cannot make " + path + " " + name_of(kind));
}

inline constexpr NotAFile kNotAFileKinds[] = {NotAFile::kFifo, NotAFile::kZeroDevice,
                                              NotAFile::kSocket};

}  // namespace con
