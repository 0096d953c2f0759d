// The class lock as the commands take it: the lock a window holds on the class's names file,
// taken before a command writes the class, so that a command never writes a class that is
// open in a window, and a window never opens a class while a command writes it.
#pragma once

#include <string>

#include "console/file_lock.h"

namespace gb {

class CommandLock {
 public:
  // Takes the lock on class `name` (without padding) in the current directory. Raises
  // con::UserError when a window holds it. Without locks on this disk the command goes on,
  // as the program does.
  explicit CommandLock(const std::string& name);
  // Removes the names file that taking the lock created, when it is still empty and keep()
  // was not called; then releases the lock.
  ~CommandLock();
  CommandLock(const CommandLock&) = delete;
  CommandLock& operator=(const CommandLock&) = delete;

  // The class was written: the names file stays.
  void keep() { created_ = false; }

 private:
  con::FileLock lock_;
  std::string path_;
  bool created_ = false;
};

}  // namespace gb
