#include "gradebook/cli/class_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include "console/cli.h"
#include "console/file_io.h"
#include "console/files.h"
#include "gradebook/classfiles/class_layout.h"

namespace gb {

CommandLock::CommandLock(const std::string& name)
    : path_(con::resolve_file_name(name + std::string(kNamesExtension))) {
  created_ = !con::exists(con::system_file_system(), path_);
  if (lock_.lock(path_) == con::FileLock::Outcome::kHeldElsewhere) {
    created_ = false;
    throw con::UserError("class " + name +
                         " is open in a tallowaybook window: leave it there first");
  }
}

CommandLock::~CommandLock() {
  // Removed while the lock is still held, so that no window opens the empty file meanwhile.
  struct stat st;
  if (created_ && ::stat(path_.c_str(), &st) == 0 && st.st_size == 0) ::unlink(path_.c_str());
  lock_.unlock();
}

}  // namespace gb
