// An advisory lock on a data file, held while a program works on the data it belongs to, so
// that a second copy of the program (another window) can tell and keep away. The lock goes
// with the process: the system drops it however the process ends, a crash included.
#pragma once

#include <string>
#include <string_view>

namespace con {

class FileLock {
 public:
  enum class Outcome {
    kLocked,         // this object holds the lock
    kHeldElsewhere,  // another open of the file holds it (another process, as a rule)
    kNotPossible,    // the file cannot be opened or created, or the system has no locks here
  };

  FileLock() = default;
  // Releases the lock.
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes an exclusive lock on the file `name` in the current directory, matched without
  // regard to case and created empty when missing. Nothing happens when this object holds the
  // lock on that file already; a lock on another file is released first. The file is never
  // written.
  Outcome lock(std::string_view name);
  // Releases the lock, if any.
  void unlock();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string path_;  // the file locked
  std::string name_;  // the name it was last asked for by
};

}  // namespace con
