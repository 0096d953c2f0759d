// A change of a class's three files as one commit, so that whatever is killed when, and
// whichever call fails, the class is the old one or the new one, whole. The new files are
// written beside the old ones (.NAME.grd.new, ...) and flushed; then the commit record
// .NAME.commit naming them is written and flushed; then they are renamed into place and the
// record is removed. Whoever takes the class next (recover_class, under the class lock of
// class_lock.h) finishes a change whose record is there and drops the new files of one whose
// record is not. Sort and Compress (F4), which rewrites the class in place page by page, keeps
// a record of its own while it works: a sort cut short is undone from the backup it made
// first. docs/file-formats.md has the record's grammar.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "console/errors.h"
#include "console/file_system.h"
#include "gradebook/classfiles/class_image.h"

namespace gb {

// What a change of the whole class is for, as its record names it.
enum class ChangeKind { kImport, kRestore, kEraseGrades, kSortUndo };

// A failure after the change was committed: the class becomes the new one when the change is
// finished, which the next command or window to take the class does first.
class CommitUnfinished : public con::RuntimeError {
 public:
  explicit CommitUnfinished(const con::RuntimeError& error) : con::RuntimeError(error) {}
};

// A commit record that this program did not write (damaged, or written by hand); what() names
// the file and what to do.
class BadRecord : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The commit record of class `name` in `folder`.
std::string record_path(const std::string& folder, std::string_view name);

// Makes `image` class `name` in `folder` through one commit; the caller holds the class and
// its files. Raises the run-time error of a step that fails before the commit (the class as
// it was, the new files removed) and CommitUnfinished for one that fails after it.
void commit_class_image(con::FileSystem& fs, const std::string& folder, std::string_view name,
                        const ClassImage& image, ChangeKind kind);

// Erase Grades (F10) as one commit: an empty marks file and the header 1,1; the names file is
// not touched. Raises as commit_class_image does.
void commit_erase(con::FileSystem& fs, const std::string& folder, std::string_view name);

// Records that Sort and Compress begins on class `name` in `folder`, once it has made its
// backup (the folder `backup`, as a path from the data folder), and flushes the record.
// Raises the run-time errors of the file services; the class is not touched then.
void begin_sort(con::FileSystem& fs, const std::string& folder, std::string_view name,
                const std::string& backup);
// The sort is done and what it wrote flushed: its record goes. Raises the run-time errors of
// the file services (the sort is then undone at the next open).
void end_sort(con::FileSystem& fs, const std::string& folder, std::string_view name);

// What recover_class did.
enum class Recovered {
  kNothing,
  kImportFinished,
  kRestoreFinished,
  kDropped,  // new files of a change that was not committed removed
  kSortUndone,
  kEraseFinished,
};

// Whether class `name` in `folder` has a change cut short for recover_class.
bool change_pending(con::FileSystem& fs, const std::string& folder, std::string_view name);

// Finishes or drops a change of class `name` in `folder` that was cut short; the caller holds
// the class and its files. Raises the run-time errors of the file services (the change then
// stays for the next try), BadRecord, and the errors of reading the backup a sort is undone
// from as BadRecord too.
Recovered recover_class(con::FileSystem& fs, const std::string& folder, std::string_view name);

// The report of a recovery for a command's messages, "class ABC: the restore that was cut
// short is finished"; and the line the grade sheet shows, "Restore cut short, now finished".
// Both empty for kNothing.
std::string recovered_message(Recovered recovered, std::string_view name);
std::string recovered_line(Recovered recovered);

}  // namespace gb
