// For tests: a fresh temporary directory that becomes the current directory for the life of
// the object, and a small tmpfs mounted there when the test runs as root (full-disk and
// read-only cases). Header-only; tests include it, programs do not.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace con {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tk-test.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

  // Mounts a tmpfs of `bytes` on the directory (and enters it again). Returns false, with
  // the reason in `why`, when the test is not root or the mount is refused.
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
    std::filesystem::current_path(path_);
    return true;
  }
  // Remounts the tmpfs read-only (true) or writable (false).
  bool set_read_only(bool read_only) {
    const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
    return mounted_ && ::mount(nullptr, path_.c_str(), nullptr, flags, nullptr) == 0;
  }

 private:
  std::string path_;
  std::filesystem::path old_;
  bool mounted_ = false;
};

// The whole contents of a file ("" when it cannot be read).
inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates or replaces a file with exactly these bytes.
inline void put_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace con
