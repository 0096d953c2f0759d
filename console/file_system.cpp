/*
 * Hands file system calls to the operating system and passes its return values and errno back as
 * they are. The size, directory and free-space calls do more: they reduce a system structure or a
 * directory walk to a plain value, and still answer 0 or -1. The class holds no state, so one
 * shared instance serves its callers.
 */
#include "console/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace con {

namespace {

class SystemFileSystem : public FileSystem {
 public:
  int open(const std::string& path, int flags, mode_t mode) override {
    return ::open(path.c_str(), flags, mode);
  }
  int close(int fd) override { return ::close(fd); }
  ssize_t read(int fd, void* buf, size_t count) override { return ::read(fd, buf, count); }
  ssize_t pread(int fd, void* buf, size_t count, off_t offset) override {
    return ::pread(fd, buf, count, offset);
  }
  ssize_t write(int fd, const void* buf, size_t count) override { return ::write(fd, buf, count); }
  ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) override {
    return ::pwrite(fd, buf, count, offset);
  }
  int fsync(int fd) override { return ::fsync(fd); }
  int ftruncate(int fd, off_t length) override { return ::ftruncate(fd, length); }
  int fstat(int fd, struct stat* st) override { return ::fstat(fd, st); }
  int fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
  int fchown(int fd, uid_t owner, gid_t group) override { return ::fchown(fd, owner, group); }
  int flock(int fd, int operation) override { return ::flock(fd, operation); }
  int stat(const std::string& path, struct stat* st) override { return ::stat(path.c_str(), st); }
  int lstat(const std::string& path, struct stat* st) override { return ::lstat(path.c_str(), st); }
  int file_size(const std::string& path, off_t& size) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return -1;
    size = st.st_size;
    return 0;
  }
  int rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str());
  }
  int unlink(const std::string& path) override { return ::unlink(path.c_str()); }
  int mkdir(const std::string& path, mode_t mode) override { return ::mkdir(path.c_str(), mode); }
  int rmdir(const std::string& path) override { return ::rmdir(path.c_str()); }

  int list_directory(const std::string& dir, std::vector<std::string>& names) override {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return -1;
    names.clear();
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // zeroed before the walk.
    errno = 0;
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    const int err = errno;
    ::closedir(d);
    // closedir may change errno, so the walk's own error is put back. After a failed walk, names
    // holds the entries read so far.
    errno = err;
    return err == 0 ? 0 : -1;
  }

  int free_space(const std::string& dir, double& bytes) override {
    struct statvfs vfs;
    if (::statvfs(dir.c_str(), &vfs) != 0) return -1;
    // f_bavail counts units of f_frsize: 1000 units of 4096 bytes give 4096000. Multiplying as
    // doubles avoids integer overflow.
    bytes = static_cast<double>(vfs.f_bavail) * static_cast<double>(vfs.f_frsize);
    return 0;
  }
};

}  // namespace

FileSystem& system_file_system() {
  // Built on the first call and kept until the program exits, so callers may hold on to the
  // reference.
  static SystemFileSystem fs;
  return fs;
}

}  // namespace con
