#include "console/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "console/files.h"

namespace con {

namespace {

// The file opened for the lock only: read-only when it exists (so a write-protected disk
// still takes the lock), created when it does not. The open never waits (a FIFO in the
// file's place would wait for a writer).
int open_for_lock(const std::string& path) {
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
  int fd;
  do {
    fd = ::open(path.c_str(), kFlags);
    if (fd < 0 && errno == ENOENT) fd = ::open(path.c_str(), kFlags | O_CREAT, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

FileLock::~FileLock() {
  unlock();
}

FileLock::Outcome FileLock::lock(std::string_view name) {
  // The same name again, as at every load of a page: the lock held is on its file; the name
  // is not looked up again.
  if (held() && name == name_) return Outcome::kLocked;
  const std::string path = resolve_file_name(name);
  if (held() && path == path_) {
    name_ = std::string(name);
    return Outcome::kLocked;
  }
  unlock();
  const int fd = open_for_lock(path);
  if (fd < 0) return Outcome::kNotPossible;
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? Outcome::kHeldElsewhere : Outcome::kNotPossible;
  }
  fd_ = fd;
  path_ = path;
  name_ = std::string(name);
  return Outcome::kLocked;
}

void FileLock::unlock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
  fd_ = -1;
  path_.clear();
  name_.clear();
}

}  // namespace con
