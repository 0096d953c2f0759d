// The locks of a class: three empty files beside the class's files, never written, replaced
// or removed (console/file_lock.h):
//   - .NAME.lock, the class: exclusive for whoever may change the class, a window from the
//     moment it takes the class until it leaves it, and a command that changes the class
//     (import, restore) for its whole run;
//   - .NAME.window.lock: shared by a window for as long as it holds the class, so that a
//     refusal can say whether a window or a command holds it;
//   - .NAME.files.lock, the files: shared by whoever reads the class's files (export,
//     backups), exclusive for whoever writes them, only while it writes.
// Whoever takes the class reads its files only once it holds the lock, and first finishes or
// drops a change that was cut short (class_commit.h).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "console/file_lock.h"
#include "gradebook/classfiles/class_commit.h"

namespace gb {

// How long a command waits for another command to let the class go, or for a reader or a
// window's save to let the files go, before it refuses.
inline constexpr std::chrono::milliseconds kLockWait{5000};

// The three lock files of class `name` (without padding blanks) in `folder`.
std::string class_lock_path(const std::string& folder, std::string_view name);
std::string window_lock_path(const std::string& folder, std::string_view name);
std::string files_lock_path(const std::string& folder, std::string_view name);

// Who holds class `name` in `folder` when it could not be had: a window or a command.
enum class ClassHolder { kWindow, kCommand };
ClassHolder class_holder(con::FileSystem& fs, const std::string& folder, std::string_view name);

// How a command that cannot have the class says so: "class ABC is open in a tallowaybook
// window: leave it there first", "class ABC is being changed by another tallowaybook command:
// try again once it is done".
std::string held_message(std::string_view name, ClassHolder holder);

// The lock of a command that changes class `name` in `folder` (import, restore): the class and
// its files, exclusive, from the constructor to the destructor; a change cut short is
// finished or dropped first (recovered() tells which).
class CommandLock {
 public:
  // Raises con::UserError when a window has the class open (at once), when another command
  // holds it or readers hold its files for longer than `wait`, when no lock can be had here
  // (naming the reason: nothing is written without the lock), and when a change cut short
  // cannot be finished.
  CommandLock(con::FileSystem& fs, const std::string& folder, std::string_view name,
              std::chrono::milliseconds wait = kLockWait);
  Recovered recovered() const { return recovered_; }

 private:
  con::FileLock class_;
  con::FileLock files_;
  Recovered recovered_ = Recovered::kNothing;
};

// The lock of a command that reads class `name` in `folder` (export, backups): its files,
// shared, from the constructor to the destructor, so that no write is under way meanwhile. A
// change cut short is finished or dropped first, when the class is free for it. Where no lock
// can be had (a write-protected disk without the lock file, a file system without locks) the
// command reads all the same, unless a change cut short is left.
class ReadLock {
 public:
  // Raises con::UserError when a writer holds the files for longer than `wait`, and when a
  // change cut short is left and cannot be finished.
  ReadLock(con::FileSystem& fs, const std::string& folder, std::string_view name,
           std::chrono::milliseconds wait = kLockWait);
  Recovered recovered() const { return recovered_; }

 private:
  con::FileLock files_;
  Recovered recovered_ = Recovered::kNothing;
};

// Takes class `name` in `folder` for a window: the class lock, exclusive, and the window lock,
// shared, both or neither. kHeldElsewhere when a window or a command holds the class
// (class_holder tells which), kNotPossible without locks here.
con::FileLock::Outcome take_for_window(con::FileLock& class_lock, con::FileLock& window_lock,
                                       const std::string& folder, std::string_view name);

// For a window, which holds its class: the files lock `files`, on the file `path`, exclusive
// while the window writes the class (a save, Sort and Compress, Erase Grades), waiting for
// readers to let go. A scope inside another takes nothing more; with `enabled` false (no
// locks on this disk) it does nothing.
class FilesWrite {
 public:
  FilesWrite(con::FileLock& files, const std::string& path, bool enabled);
  ~FilesWrite();
  FilesWrite(const FilesWrite&) = delete;
  FilesWrite& operator=(const FilesWrite&) = delete;

 private:
  con::FileLock& files_;
  bool took_ = false;
};

// Finishes or drops a change of class `name` cut short, for a command holding the class and its
// files; a failure is told as con::UserError. Returns what was done.
Recovered recover_for_command(con::FileSystem& fs, const std::string& folder,
                              std::string_view name);

}  // namespace gb
