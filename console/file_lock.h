// An advisory lock on a lock file, shared or exclusive, held by this object against every
// other open of the file (in this process or another), so that programs working on the same
// data can keep out of each other's way. A lock file is never written; it must never be
// replaced or removed either, for a lock on a file that was replaced is a lock nobody else
// sees. The lock goes with the process: the system drops it however the process ends, a
// crash included. Every call goes through the file-system seam.
#pragma once

#include <chrono>
#include <string>

#include "console/file_system.h"

namespace con {

class FileLock {
 public:
  enum class Outcome {
    kLocked,         // this object holds the lock
    kHeldElsewhere,  // another open of the file holds it (another process, as a rule)
    kNotPossible,    // the file cannot be opened or created, or the system has no locks here
  };
  enum class Mode { kShared, kExclusive };
  // A wait with no end, for lock(): the other holders let go soon by design.
  static constexpr std::chrono::milliseconds kNoEnd{-1};

  explicit FileLock(FileSystem& fs) : fs_(&fs) {}
  // Releases the lock.
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Locks the file `path` in `mode`: the file is created empty when missing, opened for
  // reading only (so a write-protected disk takes the lock too), never through a link, and
  // anything but a regular file is refused without being opened. A lock held on that file
  // already changes to `mode`; one on another file is released first. While others hold the
  // file so that `mode` cannot be had, tries again every few milliseconds for up to `wait`
  // (0: once; kNoEnd: sleeps until they let go). kNotPossible leaves nothing held and says
  // why in error() (ENOLCK: a file system without locks, as some network ones are).
  Outcome lock(const std::string& path, Mode mode,
               std::chrono::milliseconds wait = std::chrono::milliseconds{0});
  // Releases the lock, if any.
  void unlock();
  bool held() const { return fd_ >= 0; }
  // Whether this object holds the lock in `mode` (an exclusive lock serves as shared too).
  bool holds(Mode mode) const { return held() && (mode == Mode::kShared || mode_ == mode); }
  // The file locked ("" when none).
  const std::string& path() const { return path_; }
  // The errno of the last kNotPossible.
  int error() const { return error_; }

 private:
  Outcome take(Mode mode, bool wait);

  FileSystem* fs_;
  int fd_ = -1;
  Mode mode_ = Mode::kShared;
  std::string path_;
  int error_ = 0;
};

// Whether another open of lock file `path` holds it so that a lock in `mode` could not be had
// now (a missing file is held by nobody). Looks by trying, and lets go again at once.
bool held_elsewhere(FileSystem& fs, const std::string& path, FileLock::Mode mode);

}  // namespace con
