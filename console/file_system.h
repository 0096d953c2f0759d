// The file system under the data-file services and the printer: the operating-system calls
// they make, behind one interface, so that tests can put a file system that fails on purpose
// in its place (file_system_testing.h). Each call behaves as the system call of that name:
// it returns what the call returns, -1 with errno set on failure.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace con {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int open(const std::string& path, int flags, mode_t mode) = 0;
  virtual int close(int fd) = 0;
  virtual ssize_t read(int fd, void* buf, size_t count) = 0;
  virtual ssize_t pread(int fd, void* buf, size_t count, off_t offset) = 0;
  virtual ssize_t write(int fd, const void* buf, size_t count) = 0;
  virtual ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) = 0;
  // Flushes the file or directory open as `fd` to storage.
  virtual int fsync(int fd) = 0;
  virtual int ftruncate(int fd, off_t length) = 0;
  virtual int fstat(int fd, struct stat* st) = 0;
  virtual int fchmod(int fd, mode_t mode) = 0;
  virtual int fchown(int fd, uid_t owner, gid_t group) = 0;
  // Takes or releases an advisory lock on the whole file open as `fd` (LOCK_SH, LOCK_EX,
  // LOCK_UN, with LOCK_NB not to wait), held by that open of the file.
  virtual int flock(int fd, int operation) = 0;
  virtual int stat(const std::string& path, struct stat* st) = 0;
  virtual int lstat(const std::string& path, struct stat* st) = 0;
  // The size in bytes of the file `path` names (links followed), into `size`.
  virtual int file_size(const std::string& path, off_t& size) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int unlink(const std::string& path) = 0;
  virtual int mkdir(const std::string& path, mode_t mode) = 0;
  virtual int rmdir(const std::string& path) = 0;
  // The names in directory `dir`, "." and ".." left out, into `names`.
  virtual int list_directory(const std::string& dir, std::vector<std::string>& names) = 0;
  // The free bytes for an ordinary user on the file system that holds `dir`, into `bytes`.
  virtual int free_space(const std::string& dir, double& bytes) = 0;
};

// The operating system's own file system; what the programs use.
FileSystem& system_file_system();

}  // namespace con
