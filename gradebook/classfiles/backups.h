// Backups of a class: before Erase Grades (F10), Sort and Compress (F4) and a restore rewrite
// a whole class, its three files are copied into a folder of their own under backups/CLASS/
// in the data folder (which the class listing, "*.GRD", does not show). The last ten of each
// class are kept. A backup's folder name says when it was made and what made it; the layout
// is in docs/file-formats.md.
#pragma once

#include <ctime>
#include <stdexcept>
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

// Backup numbers have at most this many digits.
inline constexpr int kBackupNumberDigits = 18;

struct Backup {
  long long number = 0;  // counts up from 1 for each class: the newest has the highest
  std::string made;      // local time, "YYYY-MM-DD HH:MM:SS"
  BackupCause cause = BackupCause::kEraseGrades;
  std::string folder;   // the backup's folder, its path from the data folder
  std::string problem;  // why it cannot be restored (BadBackup's text); "" for a whole one
};

// A backup that is not whole: one of its three files missing, a link or anything but a
// regular file in the place of one, or a header without two page numbers. what() names the
// folder and what is wrong.
class BadBackup : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the listing names the command: "Erase Grades (F10)", "Sort and Compress (F4)",
// "restore".
std::string_view cause_text(BackupCause cause);

// The backups of class `name` (upper case, without padding blanks) in data folder `folder`,
// newest first, each with its problem when it is not whole; none when the class has no
// backup folder. Folders that are not backups (another name, a backup being made) are passed
// over. Raises the run-time errors of the file services.
std::vector<Backup> list_backups(con::FileSystem& fs, const std::string& folder,
                                 std::string_view name);
// The same without the backups that are not whole.
std::vector<Backup> whole_backups(con::FileSystem& fs, const std::string& folder,
                                  std::string_view name);

// Whether the backups beyond the newest kBackupsKept are dropped when a backup is made, or
// later, by drop_old_backups (a restore, which may be putting the oldest back).
enum class OldBackups { kDrop, kKeep };

// Copies the three files of class `name` in `folder` (read as read_class_image reads them)
// into a new backup numbered one above the highest, made at `when`, and then drops the
// oldest beyond kBackupsKept unless told to keep them. The backup is written and flushed
// under a hidden name and only then renamed into place, so a failure or a crash never leaves
// half a backup in the list. Raises the errors of read_class_image and the run-time errors of
// the file services (57 when the numbers have run out); the backups already there stay as
// they were.
Backup back_up_class(con::FileSystem& fs, const std::string& folder, std::string_view name,
                     BackupCause cause, std::time_t when, OldBackups old = OldBackups::kDrop);

// The same with the class's files as `image` holds them.
Backup back_up_image(con::FileSystem& fs, const std::string& folder, std::string_view name,
                     const ClassImage& image, BackupCause cause, std::time_t when,
                     OldBackups old = OldBackups::kDrop);

// Drops the backups of class `name` beyond the newest kBackupsKept, as far as it can.
void drop_old_backups(con::FileSystem& fs, const std::string& folder, std::string_view name);

// The class as the backup folder `path` holds it: its three files must be there, each a
// regular file (not a link), and the header must hold two page numbers. Raises BadBackup
// naming what is wrong, and the run-time errors of the file services.
ClassImage read_backup_folder(con::FileSystem& fs, const std::string& path, std::string_view name);

// The class as backup `backup` holds it, as read_backup_folder reads it.
ClassImage read_backup(con::FileSystem& fs, std::string_view name, const Backup& backup);

// For the grade sheet: backs up the open class before the command `cause` changes a byte of
// it, as a save would leave it (its files in the current folder with the names and the page
// on the screen), so that the backup holds what the teacher saw, unsaved edits included. A
// backup that cannot be made raises its run-time error (62 for a header without two page
// numbers), which the recovery handler answers as it answers the command's own; the class is
// not touched then. Returns the backup made.
Backup back_up_open_class(Gradebook& g, BackupCause cause);

}  // namespace gb
