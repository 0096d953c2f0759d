// Backups of a class: before Erase Grades (F10), Sort and Compress (F4) and a restore rewrite
// a whole class, its three files are copied into a folder of their own under backups/CLASS/
// in the data folder (which the class listing, "*.GRD", does not show). The last ten of each
// class are kept. A backup's folder name says when it was made and what made it; the layout
// is in docs/file-formats.md.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_system.h"
#include "gradebook/classfiles/class_image.h"
#include "gradebook/state.h"

namespace gb {

// The command a backup was made before.
enum class BackupCause { kEraseGrades, kSortAndCompress, kRestore };

// The folder in the data folder that holds the backups, one folder per class inside it.
inline constexpr std::string_view kBackupsFolder = "backups";
inline constexpr int kBackupsKept = 10;

struct Backup {
  int number = 0;    // counts up from 1 for each class: the newest has the highest
  std::string made;  // local time, "YYYY-MM-DD HH:MM:SS"
  BackupCause cause = BackupCause::kEraseGrades;
  std::string folder;  // the backup's folder, its path from the data folder
};

// How the listing names the command: "Erase Grades (F10)", "Sort and Compress (F4)",
// "restore".
std::string_view cause_text(BackupCause cause);

// The backups of class `name` (upper case, without padding blanks) in data folder `folder`,
// newest first; none when the class has no backup folder. Folders that are not backups
// (another name, a backup being made) are passed over. Raises the run-time errors of the file
// services.
std::vector<Backup> list_backups(con::FileSystem& fs, const std::string& folder,
                                 std::string_view name);

// Copies the three files of class `name` in `folder` (read as read_class_image reads them)
// into a new backup numbered one above the newest, made at `when`, and then drops the oldest
// beyond kBackupsKept. The backup is written and flushed under a hidden name and only then
// renamed into place, so a failure or a crash never leaves half a backup in the list. Raises
// the errors of read_class_image and the run-time errors of the file services; the backups
// already there stay as they were.
Backup back_up_class(con::FileSystem& fs, const std::string& folder, std::string_view name,
                     BackupCause cause, std::time_t when);

// The same with the class's files as `image` holds them.
Backup back_up_image(con::FileSystem& fs, const std::string& folder, std::string_view name,
                     const ClassImage& image, BackupCause cause, std::time_t when);

// The class as backup `backup` holds it. Raises the errors of read_class_image.
ClassImage read_backup(con::FileSystem& fs, std::string_view name, const Backup& backup);

// For the grade sheet: backs up the open class before the command `cause` changes a byte of
// it, as a save would leave it (its files in the current folder with the names and the page
// on the screen), so that the backup holds what the teacher saw, unsaved edits included. A
// backup that cannot be made raises its run-time error (62 for a header without two page
// numbers), which the recovery handler answers as it answers the command's own; the class is
// not touched then.
void back_up_open_class(Gradebook& g, BackupCause cause);

}  // namespace gb
