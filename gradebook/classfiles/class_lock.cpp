/*
 * Decides who may change or read a class, through locks on hidden files beside it. A command that
 * changes the class takes the class lock, then the files lock, and only then finishes or drops a
 * change cut short. A reader starts with the files lock alone and tries for the class lock only
 * when such a change is pending. A window holds the class lock and a shared window lock, and adds
 * the files lock through FilesWrite while it writes.
 */
#include "gradebook/classfiles/class_lock.h"

#include <system_error>

#include "console/cli.h"
#include "console/file_io.h"
#include "gradebook/classfiles/class_image.h"

namespace gb {

namespace {

using Mode = con::FileLock::Mode;
using Outcome = con::FileLock::Outcome;

std::string hidden_file(const std::string& folder, std::string_view name, std::string_view ext) {
  return path_in(folder, "." + std::string(name) + std::string(ext));
}

// Has to be called straight after the failed attempt, as the reason in the message is read from
// the lock itself.
[[noreturn]] void refuse_unlocked(const con::FileLock& lock, const std::string& path,
                                  std::string_view name) {
  throw con::UserError("class " + std::string(name) + " cannot be locked (" + path + ": " +
                       std::generic_category().message(lock.error()) + "): nothing was written");
}

// How a reader that cannot have the files says so; a command holding them is told as
// held_message tells it.
std::string files_held_message(std::string_view name, ClassHolder holder) {
  // A window takes the files only while it writes, so a reader is told to try again and not, as
  // held_message would say, to leave the class there.
  if (holder == ClassHolder::kCommand) return held_message(name, holder);
  return "class " + std::string(name) +
         " is being saved in a tallowaybook window: try again once it is done";
}

}  // namespace

std::string class_lock_path(const std::string& folder, std::string_view name) {
  return hidden_file(folder, name, ".lock");
}

std::string window_lock_path(const std::string& folder, std::string_view name) {
  return hidden_file(folder, name, ".window.lock");
}

std::string files_lock_path(const std::string& folder, std::string_view name) {
  return hidden_file(folder, name, ".files.lock");
}

// Windows share their lock, so asking whether an exclusive one would be refused finds a window if
// there is one. Every other case counts as a command, even when the holder has let go in the
// meantime.
ClassHolder class_holder(con::FileSystem& fs, const std::string& folder, std::string_view name) {
  return con::held_elsewhere(fs, window_lock_path(folder, name), Mode::kExclusive)
             ? ClassHolder::kWindow
             : ClassHolder::kCommand;
}

std::string held_message(std::string_view name, ClassHolder holder) {
  if (holder == ClassHolder::kWindow) {
    return "class " + std::string(name) + " is open in a tallowaybook window: leave it there first";
  }
  return "class " + std::string(name) +
         " is being changed by another tallowaybook command: try again once it is done";
}

Recovered recover_for_command(con::FileSystem& fs, const std::string& folder,
                              std::string_view name) {
  // Both kinds of failure become con::UserError. A BadRecord brings its own full text, while a
  // run-time error is put into words here with the class's name.
  try {
    return recover_class(fs, folder, name);
  } catch (const BadRecord& e) {
    throw con::UserError(e.what());
  } catch (const con::RuntimeError& e) {
    throw con::UserError(
        con::file_error_message(e, "", "a class file", "class " + std::string(name)) +
        "; a change of the class that was cut short could not be finished, and nothing was "
        "written");
  }
}

CommandLock::CommandLock(con::FileSystem& fs, const std::string& folder, std::string_view name,
                         std::chrono::milliseconds wait)
    : class_(fs), files_(fs) {
  const std::string path = class_lock_path(folder, name);
  // The first try passes no wait, so that an open window is refused at once; only against a
  // command is the lock tried again for up to wait.
  Outcome outcome = class_.lock(path, Mode::kExclusive);
  if (outcome == Outcome::kHeldElsewhere) {
    // A window keeps the class for as long as the teacher works in it; a command lets go soon.
    if (class_holder(fs, folder, name) == ClassHolder::kWindow) {
      throw con::UserError(held_message(name, ClassHolder::kWindow));
    }
    outcome = class_.lock(path, Mode::kExclusive, wait);
    if (outcome == Outcome::kHeldElsewhere) {
      // The holder is looked up afresh, since a window may have taken the class during the wait.
      throw con::UserError(held_message(name, class_holder(fs, folder, name)));
    }
  }
  if (outcome == Outcome::kNotPossible) refuse_unlocked(class_, path, name);
  const std::string files = files_lock_path(folder, name);
  // Writers of the files hold the class too, so with the class in hand only readers can be in the
  // way. The wait starts anew here: with the default of 5000 ms the two waits can add up to 10
  // seconds.
  outcome = files_.lock(files, Mode::kExclusive, wait);
  if (outcome == Outcome::kHeldElsewhere) {
    throw con::UserError("class " + std::string(name) +
                         " is being read by another tallowaybook command: try again once it is "
                         "done");
  }
  if (outcome == Outcome::kNotPossible) refuse_unlocked(files_, files, name);
  recovered_ = recover_for_command(fs, folder, name);
}

ReadLock::ReadLock(con::FileSystem& fs, const std::string& folder, std::string_view name,
                   std::chrono::milliseconds wait)
    : files_(fs) {
  const std::string files = files_lock_path(folder, name);
  const auto take_files = [&] {
    // Only kHeldElsewhere refuses. With kNotPossible the reader goes on without a lock, and
    // files_.held() below then keeps it from attempting a recovery.
    if (files_.lock(files, Mode::kShared, wait) == Outcome::kHeldElsewhere) {
      throw con::UserError(files_held_message(name, class_holder(fs, folder, name)));
    }
  };
  take_files();
  if (!change_pending(fs, folder, name)) return;
  // A writer holds the files for as long as its change is under way, so this one's writer is
  // gone: it is finished or dropped as a command that changes the class would, when the class
  // is free for it.
  con::FileLock whole_class(fs);
  // The order matters: the class is tried without a wait while the files are still held shared. A
  // command that has the class may itself be waiting for these files, and a reader waiting for the
  // class would then hold both up.
  if (files_.held() &&
      whole_class.lock(class_lock_path(folder, name), Mode::kExclusive) == Outcome::kLocked &&
      files_.lock(files, Mode::kExclusive, wait) == Outcome::kLocked) {
    recovered_ = recover_for_command(fs, folder, name);
  }
  whole_class.unlock();
  // After a recovery the files are held exclusive; asking for the shared mode again lets other
  // readers in for the rest of this lock's life.
  take_files();
  // New files without a record leave the class as it was; a record left means a mixture.
  if (con::exists(fs, record_path(folder, name))) {
    throw con::UserError("class " + std::string(name) +
                         ": a change that was cut short is not finished yet; open the class in "
                         "tallowaybook, or run this command again, to finish it");
  }
}

con::FileLock::Outcome take_for_window(con::FileLock& class_lock, con::FileLock& window_lock,
                                       const std::string& folder, std::string_view name) {
  const std::string path = class_lock_path(folder, name);
  // Taking the same class again changes nothing. The path is compared as well, because the lock
  // may be held on another class.
  if (class_lock.path() == path && class_lock.holds(Mode::kExclusive)) return Outcome::kLocked;
  const Outcome outcome = class_lock.lock(path, Mode::kExclusive);
  if (outcome == Outcome::kLocked &&
      window_lock.lock(window_lock_path(folder, name), Mode::kShared) == Outcome::kLocked) {
    return outcome;
  }
  class_lock.unlock();
  window_lock.unlock();
  // When the class lock was had but the window lock was not, the answer must not be kLocked, as
  // both have just been let go; otherwise the class lock's own outcome is passed on.
  return outcome == Outcome::kLocked ? Outcome::kNotPossible : outcome;
}

FilesWrite::FilesWrite(con::FileLock& files, const std::string& path, bool enabled)
    : files_(files) {
  // An inner scope returns with took_ false, so its destructor leaves the lock to the outer scope
  // that took it.
  if (!enabled || (files_.path() == path && files_.holds(Mode::kExclusive))) return;
  // Waits without limit for readers. An outcome other than kLocked raises nothing: took_ stays
  // false and the caller goes on to write.
  took_ = files_.lock(path, Mode::kExclusive, con::FileLock::kNoEnd) == Outcome::kLocked;
}

FilesWrite::~FilesWrite() {
  if (took_) files_.unlock();
}

}  // namespace gb
