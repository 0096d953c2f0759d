#include "console/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace con {

namespace {

// How often a lock that others hold is tried again while lock() waits for it.
constexpr std::chrono::milliseconds kRetry{10};

// The lock file opened for reading only: it is never written. The open never waits (a FIFO
// would wait for a writer) and never follows a link; something else under the name (a device,
// a FIFO, a folder) is not opened at all. -1 with errno set otherwise.
int open_lock_file(FileSystem& fs, const std::string& path, bool create) {
  struct stat st;
  if (fs.lstat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
  int fd;
  do {
    fd = fs.open(path, kFlags, 0);
    if (fd < 0 && errno == ENOENT && create) fd = fs.open(path, kFlags | O_CREAT, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0 && (fs.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    fs.close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

int flock_retrying(FileSystem& fs, int fd, int operation) {
  int rc;
  do {
    rc = fs.flock(fd, operation);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

int operation_of(FileLock::Mode mode) {
  return mode == FileLock::Mode::kShared ? LOCK_SH : LOCK_EX;
}

}  // namespace

FileLock::~FileLock() {
  unlock();
}

FileLock::Outcome FileLock::take(Mode mode, bool wait) {
  if (flock_retrying(*fs_, fd_, operation_of(mode) | (wait ? 0 : LOCK_NB)) == 0) {
    mode_ = mode;
    return Outcome::kLocked;
  }
  if (errno == EWOULDBLOCK) return Outcome::kHeldElsewhere;
  error_ = errno;
  return Outcome::kNotPossible;
}

FileLock::Outcome FileLock::lock(const std::string& path, Mode mode,
                                 std::chrono::milliseconds wait) {
  if (held() && path == path_ && mode == mode_) return Outcome::kLocked;
  if (!held() || path != path_) {
    unlock();
    fd_ = open_lock_file(*fs_, path, true);
    if (fd_ < 0) {
      error_ = errno;
      return Outcome::kNotPossible;
    }
    path_ = path;
  }
  Outcome outcome;
  if (wait == kNoEnd) {
    outcome = take(mode, true);
  } else {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
      outcome = take(mode, false);
      const auto now = std::chrono::steady_clock::now();
      if (outcome != Outcome::kHeldElsewhere || now >= deadline) break;
      std::this_thread::sleep_for(
          std::min<std::chrono::steady_clock::duration>(kRetry, deadline - now));
    }
  }
  // A lock that changes mode is let go before it is taken again: a change that fails leaves
  // nothing held.
  if (outcome != Outcome::kLocked) unlock();
  return outcome;
}

void FileLock::unlock() {
  if (fd_ >= 0) fs_->close(fd_);  // closing the only descriptor releases the lock
  fd_ = -1;
  path_.clear();
}

bool held_elsewhere(FileSystem& fs, const std::string& path, FileLock::Mode mode) {
  const int fd = open_lock_file(fs, path, false);
  if (fd < 0) return false;
  const bool held =
      flock_retrying(fs, fd, operation_of(mode) | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  fs.close(fd);
  return held;
}

}  // namespace con
