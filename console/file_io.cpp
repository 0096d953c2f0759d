#include "console/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace con {

namespace {

int open_retrying(FileSystem& fs, const std::string& path, int flags) {
  int fd;
  do {
    fd = fs.open(path, flags | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Writes `bytes` to a new temporary file beside `path` with the given permissions, flushes
// it to storage and renames it over `path`. Returns 0, or the errno of the failing step
// (the temporary file is then removed) or EIO for a failed write.
int replace_by_rename(FileSystem& fs, const std::string& path, std::string_view bytes,
                      const struct stat& old) {
  const std::string temp = temp_path_of(path);
  const int fd = fs.open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  FileDescriptor out(fs, fd);
  int err = 0;
  try {
    if (fs.fchmod(fd, old.st_mode & 07777) != 0) err = errno;
    if (err == 0 && ::geteuid() == 0 && fs.fchown(fd, old.st_uid, old.st_gid) != 0) err = errno;
    if (err == 0) write_at(fs, fd, 0, bytes);
    if (err == 0 && fs.fsync(fd) != 0) err = errno;
    if (err == 0) out.close_checked();
  } catch (const RuntimeError&) {
    err = EIO;  // the caller only needs to know that it failed
  }
  if (err == 0 && fs.rename(temp, path) != 0) err = errno;
  if (err != 0) fs.unlink(temp);
  return err;
}

// Rewrites the file open as `fd` with `bytes`, so that a write that fails leaves the old
// contents as they were: what lies beyond the old end is written first, and cut off again
// when it does not fit; only then are the old bytes overwritten, which takes no new room.
void rewrite_in_place(FileSystem& fs, int fd, std::string_view bytes) {
  struct stat st;
  if (fs.fstat(fd, &st) != 0) {
    throw RuntimeError(error_from_errno(errno, FileOp::kWrite), {"", errno});
  }
  const size_t old_size = static_cast<size_t>(st.st_size);
  if (bytes.size() > old_size) {
    try {
      write_at(fs, fd, static_cast<off_t>(old_size), bytes.substr(old_size));
    } catch (const RuntimeError&) {
      fs.ftruncate(fd, static_cast<off_t>(old_size));
      throw;
    }
  }
  write_at(fs, fd, 0, bytes.substr(0, std::min(old_size, bytes.size())));
  if (bytes.size() < old_size && fs.ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    throw RuntimeError(error_from_errno(errno, FileOp::kWrite), {"", errno});
  }
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) fs_->close(fd_);
    fs_ = other.fs_;
    fd_ = other.release();
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) fs_->close(fd_);
}

int FileDescriptor::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void FileDescriptor::close_checked() {
  const int fd = release();
  // After a failed close the descriptor is gone all the same (Linux); it is not retried.
  if (fd >= 0 && fs_->close(fd) != 0 && errno != EINTR) {
    throw RuntimeError(error_from_errno(errno, FileOp::kWrite), {"", errno});
  }
}

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string temp_path_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, base) + "." + path.substr(base) + ".tmp";
}

bool exists(FileSystem& fs, const std::string& path) {
  struct stat st;
  return fs.lstat(path, &st) == 0;
}

void raise_errno(FileSystem& fs, int err, FileOp op, const std::string& path) {
  PathState state;
  if (err == ENOENT) {
    struct stat st;
    state.directory_exists = fs.stat(directory_of(path), &st) == 0;
  }
  if (err == EACCES || err == EPERM) state.file_exists = exists(fs, path);
  throw RuntimeError(error_from_errno(err, op, state), {path, err});
}

FileDescriptor open_file(FileSystem& fs, const std::string& path, int flags, FileOp op,
                         bool* created) {
  // A FIFO, a socket or a device is refused before it is opened: opening one can wait for
  // another program, and reading one need never end. The open does not wait either, for a
  // name that changes kind in between (a regular file does not heed O_NONBLOCK).
  struct stat st;
  const bool present = fs.stat(path, &st) == 0;
  if (present && !S_ISREG(st.st_mode)) throw RuntimeError(kPathFileAccess, {path, 0, st.st_mode});
  // A missing file is created exclusively, so that `created` is only ever this open's own.
  bool creates = (flags & O_CREAT) != 0 && !present;
  int fd = open_retrying(fs, path, flags | (creates ? O_EXCL : 0));
  if (fd < 0 && creates && errno == EEXIST) {
    creates = false;
    fd = open_retrying(fs, path, flags);
  }
  if (fd < 0) raise_errno(fs, errno, op, path);
  FileDescriptor file(fs, fd);
  if (fs.fstat(fd, &st) != 0) raise_errno(fs, errno, op, path);
  if (!S_ISREG(st.st_mode)) throw RuntimeError(kPathFileAccess, {path, 0, st.st_mode});
  if (created != nullptr) *created = creates;
  return file;
}

std::string read_some(FileSystem& fs, int fd, size_t max, const std::string& path) {
  std::string out(max, '\0');
  ssize_t n;
  do {
    n = fs.read(fd, out.data(), max);
  } while (n < 0 && errno == EINTR);
  if (n < 0) raise_errno(fs, errno, FileOp::kRead, path);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string read_at(FileSystem& fs, int fd, off_t offset, size_t count, const std::string& path) {
  std::string out(count, '\0');
  size_t done = 0;
  while (done < count) {
    const ssize_t n = fs.pread(fd, out.data() + done, count - done, offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) raise_errno(fs, errno, FileOp::kRead, path);
    if (n == 0) break;  // the end of the file
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  return out;
}

void write_at(FileSystem& fs, int fd, off_t offset, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = fs.pwrite(fd, bytes.data() + done, bytes.size() - done, offset + done);
    if (n < 0 && errno == EINTR) continue;
    // A write that stores nothing without an error can only mean the disk is full.
    if (n <= 0) {
      const int err = n < 0 ? errno : ENOSPC;
      throw RuntimeError(error_from_errno(err, FileOp::kWrite), {"", err});
    }
    done += static_cast<size_t>(n);
  }
}

int write_all(FileSystem& fs, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = fs.write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

std::vector<std::string> directory_names(FileSystem& fs, const std::string& dir) {
  std::vector<std::string> names;
  if (fs.list_directory(dir, names) != 0) {
    throw RuntimeError(error_from_errno(errno, FileOp::kList), {dir, errno});
  }
  return names;
}

double free_space(FileSystem& fs, const std::string& dir) {
  double bytes = 0;
  if (fs.free_space(dir, bytes) != 0) {
    throw RuntimeError(error_from_errno(errno, FileOp::kRead), {dir, errno});
  }
  return bytes;
}

bool replace_contents(FileSystem& fs, const std::string& path, FileDescriptor fd,
                      std::string_view bytes) {
  struct stat link, st;
  const bool plain = fs.lstat(path, &link) == 0 && S_ISREG(link.st_mode) &&
                     fs.fstat(fd.get(), &st) == 0 && st.st_ino == link.st_ino &&
                     st.st_dev == link.st_dev && st.st_nlink == 1;
  if (plain && replace_by_rename(fs, path, bytes, st) == 0) return true;
  rewrite_in_place(fs, fd.get(), bytes);
  fd.close_checked();
  return false;
}

}  // namespace con
