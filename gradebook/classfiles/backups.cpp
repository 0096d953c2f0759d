#include "gradebook/classfiles/backups.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

#include "console/file_io.h"
#include "console/files.h"
#include "console/staged_file.h"
#include "gradebook/classfiles/class_files.h"

namespace gb {

namespace {

struct CauseName {
  BackupCause cause;
  std::string_view word;  // in the folder name
  std::string_view text;  // in the listing
};

constexpr std::array<CauseName, 3> kCauses = {{
    {BackupCause::kEraseGrades, "erase", "Erase Grades (F10)"},
    {BackupCause::kSortAndCompress, "sort", "Sort and Compress (F4)"},
    {BackupCause::kRestore, "restore", "restore"},
}};

const CauseName& cause_name(BackupCause cause) {
  return *std::find_if(kCauses.begin(), kCauses.end(),
                       [&](const CauseName& c) { return c.cause == cause; });
}

std::string class_backups(const std::string& folder, std::string_view name) {
  return path_in(path_in(folder, kBackupsFolder), name);
}

bool all_digits(std::string_view text, size_t length) {
  return text.size() == length &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A backup's folder name: its number (at least four digits), the date and the time it was
// made and the command, "0007-20261224-182632-erase".
std::string folder_name(long long number, std::time_t when, BackupCause cause) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%s-", number, stamp);
  return text + std::string(cause_name(cause).word);
}

// The backup a folder name stands for, or number 0 when it is not one.
Backup parse_folder_name(std::string_view name) {
  Backup b;
  const size_t first = name.find('-');
  if (first == std::string_view::npos || first == 0 || first > kBackupNumberDigits) return b;
  const std::string_view number = name.substr(0, first);
  const std::string_view date = name.substr(first + 1, 8);
  const std::string_view time = name.substr(std::min(name.size(), first + 10), 6);
  if (!all_digits(number, number.size()) || !all_digits(date, 8) || !all_digits(time, 6) ||
      name.substr(first + 9, 1) != "-" || name.substr(first + 16, 1) != "-") {
    return b;
  }
  const std::string_view word = name.substr(first + 17);
  const auto cause = std::find_if(kCauses.begin(), kCauses.end(),
                                  [&](const CauseName& c) { return c.word == word; });
  if (cause == kCauses.end()) return b;
  b.number = std::stoll(std::string(number));
  b.cause = cause->cause;
  b.made = std::string(date.substr(0, 4)) + "-" + std::string(date.substr(4, 2)) + "-" +
           std::string(date.substr(6, 2)) + " " + std::string(time.substr(0, 2)) + ":" +
           std::string(time.substr(2, 2)) + ":" + std::string(time.substr(4, 2));
  return b;
}

bool is_folder(con::FileSystem& fs, const std::string& path) {
  struct stat st;
  return fs.lstat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the folder unless it is there; a folder made is flushed into the one above it. A
// file in its place refuses the backup as a folder that refuses new files does (70).
void make_folder(con::FileSystem& fs, const std::string& path) {
  if (fs.mkdir(path, 0777) == 0) {
    con::sync_directory(fs, con::directory_of(path));
    return;
  }
  const int err = errno;
  if (err != EEXIST) con::raise_errno(fs, err, con::FileOp::kCreate, path);
  if (!is_folder(fs, path)) throw con::RuntimeError(con::kPermissionDenied);
}

// Removes a backup's folder and the files in it, as far as it can: what is left is hidden
// and removed by the next backup.
void remove_folder(con::FileSystem& fs, const std::string& path) {
  std::vector<std::string> names;
  if (fs.list_directory(path, names) == 0) {
    for (const std::string& name : names) fs.unlink(path + "/" + name);
  }
  fs.rmdir(path);
}

// The hidden folders a backup being made or dropped leaves behind when it fails or the
// machine stops.
void remove_leftovers(con::FileSystem& fs, const std::string& dir) {
  for (const std::string& name : con::directory_names(fs, dir)) {
    if (name.front() == '.' && is_folder(fs, dir + "/" + name)) remove_folder(fs, dir + "/" + name);
  }
}

// Drops the backups beyond the newest kBackupsKept of `backups`: each is first renamed to a
// hidden name, so a drop cut short never lists half a backup. A backup that cannot be
// dropped stays.
void drop_oldest(con::FileSystem& fs, const std::string& dir, const std::vector<Backup>& backups) {
  bool dropped = false;
  for (size_t i = kBackupsKept; i < backups.size(); ++i) {
    const std::string hidden = con::temp_path_of(backups[i].folder);
    if (fs.rename(backups[i].folder, hidden) != 0) continue;
    remove_folder(fs, hidden);
    dropped = true;
  }
  if (!dropped) return;
  try {
    con::sync_directory(fs, dir);
  } catch (const con::RuntimeError&) {
    // The drop is tidying only: a crash at worst brings a dropped backup back.
  }
}

// What keeps the backup folder `path` of class `name` from being restored, "" for nothing:
// each of the three files there as a regular file, and a header of two page numbers.
std::string backup_problem(con::FileSystem& fs, const std::string& path, std::string_view name) {
  std::string missing;
  for (std::string_view ext : {kHeaderExtension, kNamesExtension, kMarksExtension}) {
    const std::string file = class_path(fs, path, name, ext);
    struct stat st;
    if (fs.lstat(file, &st) != 0) {
      missing += (missing.empty() ? "" : ", ") + std::string(name) + std::string(ext);
    } else if (!S_ISREG(st.st_mode)) {
      return file + " is not a file" + (S_ISLNK(st.st_mode) ? " but a link" : "");
    }
  }
  if (!missing.empty()) return path + ": " + missing + " missing";
  try {
    con::Files files(fs, con::FileAccess::kReadOnly);
    int pages = 0, page = 0;
    if (!read_header_file(files, class_path(fs, path, name, kHeaderExtension), pages, page)) {
      return class_path(fs, path, name, kHeaderExtension) + " does not hold two page numbers";
    }
  } catch (const con::RuntimeError& e) {
    return class_path(fs, path, name, kHeaderExtension) + ": " + e.what();
  }
  return "";
}

}  // namespace

std::string_view cause_text(BackupCause cause) {
  return cause_name(cause).text;
}

std::vector<Backup> list_backups(con::FileSystem& fs, const std::string& folder,
                                 std::string_view name) {
  const std::string dir = class_backups(folder, name);
  std::vector<Backup> backups;
  if (!is_folder(fs, dir)) return backups;
  for (const std::string& entry : con::directory_names(fs, dir)) {
    Backup b = parse_folder_name(entry);
    b.folder = dir + "/" + entry;
    if (b.number <= 0 || !is_folder(fs, b.folder)) continue;
    b.problem = backup_problem(fs, b.folder, name);
    backups.push_back(std::move(b));
  }
  std::sort(backups.begin(), backups.end(),
            [](const Backup& a, const Backup& b) { return a.number > b.number; });
  return backups;
}

std::vector<Backup> whole_backups(con::FileSystem& fs, const std::string& folder,
                                  std::string_view name) {
  std::vector<Backup> backups = list_backups(fs, folder, name);
  backups.erase(std::remove_if(backups.begin(), backups.end(),
                               [](const Backup& b) { return !b.problem.empty(); }),
                backups.end());
  return backups;
}

Backup back_up_class(con::FileSystem& fs, const std::string& folder, std::string_view name,
                     BackupCause cause, std::time_t when, OldBackups old) {
  return back_up_image(fs, folder, name, read_class_image(fs, folder, name), cause, when, old);
}

Backup back_up_image(con::FileSystem& fs, const std::string& folder, std::string_view name,
                     const ClassImage& image, BackupCause cause, std::time_t when, OldBackups old) {
  const std::string dir = class_backups(folder, name);
  make_folder(fs, path_in(folder, kBackupsFolder));
  make_folder(fs, dir);
  remove_leftovers(fs, dir);
  const std::vector<Backup> older = list_backups(fs, folder, name);
  const long long number = older.empty() ? 1 : older.front().number + 1;
  const std::string base = folder_name(number, when, cause);
  // A number too long to be read back would make a backup that no listing shows.
  if (parse_folder_name(base).number != number) throw con::RuntimeError(con::kDeviceIO);
  const std::string staging = con::temp_path_of(dir + "/" + base);
  if (fs.mkdir(staging, 0777) != 0) con::raise_errno(fs, errno, con::FileOp::kCreate, staging);
  Backup made = parse_folder_name(base);
  made.folder = dir + "/" + base;
  try {
    write_class_image_in_new_folder(fs, staging, name, image);
    if (fs.rename(staging, made.folder) != 0) {
      con::raise_errno(fs, errno, con::FileOp::kCreate, made.folder);
    }
  } catch (...) {
    remove_folder(fs, staging);
    throw;
  }
  con::sync_directory(fs, dir);
  if (old == OldBackups::kDrop) drop_old_backups(fs, folder, name);
  return made;
}

void drop_old_backups(con::FileSystem& fs, const std::string& folder, std::string_view name) {
  try {
    drop_oldest(fs, class_backups(folder, name), list_backups(fs, folder, name));
  } catch (const con::RuntimeError&) {
    // Tidying only: the backups beyond ten stay until the next one is made.
  }
}

ClassImage read_backup_folder(con::FileSystem& fs, const std::string& path, std::string_view name) {
  if (const std::string problem = backup_problem(fs, path, name); !problem.empty()) {
    throw BadBackup(problem);
  }
  try {
    return read_class_image(fs, path, name);
  } catch (const BadHeader& e) {
    throw BadBackup(e.what());
  }
}

ClassImage read_backup(con::FileSystem& fs, std::string_view name, const Backup& backup) {
  return read_backup_folder(fs, backup.folder, name);
}

Backup back_up_open_class(Gradebook& g, BackupCause cause) {
  con::FileSystem& fs = g.files.file_system();
  const std::string name = class_file(g, "");
  try {
    ClassImage image = read_class_image(fs, ".", name);
    put_sheet_page(g, image);
    return back_up_image(fs, ".", name, image, cause, std::time(nullptr));
  } catch (const BadHeader&) {
    throw con::RuntimeError(con::kInputPastEnd);
  }
}

}  // namespace gb
