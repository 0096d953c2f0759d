#include "gradebook/classfiles/class_commit.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "console/file_io.h"
#include "console/files.h"
#include "console/staged_file.h"
#include "gradebook/classfiles/backups.h"

namespace gb {

namespace {

constexpr std::array<std::string_view, 3> kExtensions = {kMarksExtension, kHeaderExtension,
                                                         kNamesExtension};

// The words of a record: what it records, and what a change of the whole class was for.
constexpr std::string_view kChangeWord = "change";
constexpr std::string_view kSortWord = "sort";

struct KindWord {
  ChangeKind kind;
  std::string_view word;
};
constexpr std::array<KindWord, 4> kKindWords = {{
    {ChangeKind::kImport, "import"},
    {ChangeKind::kRestore, "restore"},
    {ChangeKind::kEraseGrades, "erase"},
    {ChangeKind::kSortUndo, "undo"},
}};

// A file of the class and the new file that takes its place, by bare names.
struct Rename {
  std::string staged;
  std::string target;
};

std::string base_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The new file that takes the place of `target` in a commit.
std::string staged_name(const std::string& target) {
  return "." + target + ".new";
}

// The class's file with extension `ext`, as the bare name the folder holds it by (any case).
std::string target_name(con::FileSystem& fs, const std::string& folder, std::string_view name,
                        std::string_view ext) {
  return base_name(class_path(fs, folder, name, ext));
}

// Whether `rename` names a file of class `name` and the new file for it, so that a record
// can move nothing else.
bool is_class_rename(std::string_view name, const Rename& rename) {
  for (std::string_view ext : kExtensions) {
    const std::string file = std::string(name) + std::string(ext);
    if (::strcasecmp(rename.target.c_str(), file.c_str()) == 0) {
      return rename.staged == staged_name(rename.target);
    }
  }
  return false;
}

// Writes the record whole through a temporary file renamed into place, and flushes the
// folder: the record and every file written before it are then on the disk.
void write_record(con::FileSystem& fs, const std::string& folder, std::string_view name,
                  const std::vector<con::Item>& items) {
  con::StagedFile(fs, record_path(folder, name), con::item_line(items) + "\r\n").commit();
}

// Removes `files` (paths in `folder`; one already gone is no failure) and flushes the folder.
void remove_files(con::FileSystem& fs, const std::string& folder,
                  const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (fs.unlink(file) != 0 && errno != ENOENT) {
      con::raise_errno(fs, errno, con::FileOp::kCreate, file);
    }
  }
  con::sync_directory(fs, folder);
}

void remove_record(con::FileSystem& fs, const std::string& folder, std::string_view name) {
  remove_files(fs, folder, {record_path(folder, name)});
}

// Renames what the record names into place and removes the record; one flush of the folder
// puts both on the disk (a crash before it leaves the record and the new files to finish
// again).
void finish(con::FileSystem& fs, const std::string& folder, std::string_view name,
            const std::vector<Rename>& renames) {
  for (const Rename& r : renames) {
    const std::string staged = path_in(folder, r.staged);
    if (!con::exists(fs, staged)) continue;  // renamed before the change was cut short
    if (fs.rename(staged, path_in(folder, r.target)) != 0) {
      con::raise_errno(fs, errno, con::FileOp::kCreate, path_in(folder, r.target));
    }
  }
  remove_record(fs, folder, name);
}

// The record as written: its items, in order.
std::vector<std::string> read_record(con::FileSystem& fs, const std::string& record) {
  con::Files files(fs, con::FileAccess::kReadOnly);
  std::vector<std::string> items;
  files.open_input(record, 1);
  try {
    while (!files.at_end(1) && items.size() < 16) items.push_back(files.read_text(1));
  } catch (const con::RuntimeError&) {
    items.clear();  // told as a record that was not written here
  }
  files.close(1);
  return items;
}

BadRecord bad_record(const std::string& record, std::string_view what) {
  return BadRecord(record + " " + std::string(what) +
                   ": move it out of the folder to open the class as its files stand");
}

std::optional<ChangeKind> kind_of(std::string_view word) {
  for (const KindWord& k : kKindWords) {
    if (k.word == word) return k.kind;
  }
  return std::nullopt;
}

Recovered finished(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::kImport:
      return Recovered::kImportFinished;
    case ChangeKind::kRestore:
      return Recovered::kRestoreFinished;
    case ChangeKind::kEraseGrades:
      return Recovered::kEraseFinished;
    case ChangeKind::kSortUndo:
      break;
  }
  return Recovered::kSortUndone;
}

Recovered finish_change(con::FileSystem& fs, const std::string& folder, std::string_view name,
                        const std::string& record, const std::vector<std::string>& items) {
  const std::optional<ChangeKind> kind = items.size() >= 2 ? kind_of(items[1]) : std::nullopt;
  std::vector<Rename> renames;
  for (size_t i = 2; i + 1 < items.size(); i += 2) renames.push_back({items[i], items[i + 1]});
  const bool whole = kind && items.size() % 2 == 0 && !renames.empty() &&
                     std::all_of(renames.begin(), renames.end(),
                                 [&](const Rename& r) { return is_class_rename(name, r); });
  if (!whole) throw bad_record(record, "is damaged");
  finish(fs, folder, name, renames);
  return finished(*kind);
}

// A sort cut short: the class as the backup the sort made before it began.
Recovered undo_sort(con::FileSystem& fs, const std::string& folder, std::string_view name,
                    const std::string& record, const std::string& backup) {
  const std::string expected = path_in(path_in(std::string(kBackupsFolder), name), "");
  if (backup.compare(0, expected.size(), expected) != 0 || backup.size() == expected.size() ||
      backup[expected.size()] == '.' || backup.find('/', expected.size()) != std::string::npos) {
    throw bad_record(record, "is damaged");
  }
  ClassImage image;
  try {
    image = read_backup_folder(fs, path_in(folder, backup), name);
  } catch (const BadBackup& e) {
    throw BadRecord("Sort and Compress (F4) was cut short and cannot be undone: " +
                    std::string(e.what()));
  }
  commit_class_image(fs, folder, name, image, ChangeKind::kSortUndo);
  return Recovered::kSortUndone;
}

// The new files and the record's temporary file of a change that was never committed.
std::vector<std::string> uncommitted_files(con::FileSystem& fs, const std::string& folder,
                                           std::string_view name) {
  std::vector<std::string> files;
  for (std::string_view ext : kExtensions) {
    const std::string staged = path_in(folder, staged_name(target_name(fs, folder, name, ext)));
    if (con::exists(fs, staged)) files.push_back(staged);
  }
  const std::string record_temp = con::temp_path_of(record_path(folder, name));
  if (con::exists(fs, record_temp)) files.push_back(record_temp);
  return files;
}

// A file of the class and its new bytes.
struct NewFile {
  std::string_view ext;
  std::string_view bytes;
};

// The commit of `files` (the marks file first, the names file last) as a change for `kind`.
void commit_files(con::FileSystem& fs, const std::string& folder, std::string_view name,
                  const std::vector<NewFile>& files, ChangeKind kind) {
  std::vector<con::StagedFile> staged;
  std::vector<con::Item> record = {std::string(kChangeWord)};
  for (const KindWord& k : kKindWords) {
    if (k.kind == kind) record.emplace_back(std::string(k.word));
  }
  for (const NewFile& file : files) {
    const std::string target = target_name(fs, folder, name, file.ext);
    staged.emplace_back(fs, path_in(folder, target), path_in(folder, staged_name(target)),
                        file.bytes);
    record.emplace_back(staged_name(target));
    record.emplace_back(target);
  }
  // The record is written beside its place and renamed into it: that rename is the commit.
  con::StagedFile record_file(fs, record_path(folder, name), con::item_line(record) + "\r\n");
  record_file.release();
  if (fs.rename(record_file.temp(), record_file.path()) != 0) {
    const int err = errno;
    fs.unlink(record_file.temp());
    con::raise_errno(fs, err, con::FileOp::kCreate, record_file.path());
  }
  std::vector<Rename> renames;
  for (con::StagedFile& file : staged) {
    file.release();  // the record names it: only recover_class may remove it now
    renames.push_back({base_name(file.temp()), base_name(file.path())});
  }
  try {
    con::sync_directory(fs, folder);  // the new files and the record, on the disk together
    finish(fs, folder, name, renames);
  } catch (const con::RuntimeError& e) {
    throw CommitUnfinished(e);
  }
}

}  // namespace

std::string record_path(const std::string& folder, std::string_view name) {
  return path_in(folder, "." + std::string(name) + ".commit");
}

void commit_class_image(con::FileSystem& fs, const std::string& folder, std::string_view name,
                        const ClassImage& image, ChangeKind kind) {
  const std::string header = header_bytes(image.page_count, image.current_page);
  commit_files(
      fs, folder, name,
      {{kMarksExtension, image.marks}, {kHeaderExtension, header}, {kNamesExtension, image.names}},
      kind);
}

void commit_erase(con::FileSystem& fs, const std::string& folder, std::string_view name) {
  const std::string header = header_bytes(1, 1);
  commit_files(fs, folder, name, {{kMarksExtension, ""}, {kHeaderExtension, header}},
               ChangeKind::kEraseGrades);
}

void begin_sort(con::FileSystem& fs, const std::string& folder, std::string_view name,
                const std::string& backup) {
  write_record(fs, folder, name, {std::string(kSortWord), backup});
}

void end_sort(con::FileSystem& fs, const std::string& folder, std::string_view name) {
  remove_record(fs, folder, name);
}

bool change_pending(con::FileSystem& fs, const std::string& folder, std::string_view name) {
  return con::exists(fs, record_path(folder, name)) || !uncommitted_files(fs, folder, name).empty();
}

Recovered recover_class(con::FileSystem& fs, const std::string& folder, std::string_view name) {
  const std::string record = record_path(folder, name);
  if (!con::exists(fs, record)) {
    const std::vector<std::string> files = uncommitted_files(fs, folder, name);
    if (files.empty()) return Recovered::kNothing;
    remove_files(fs, folder, files);
    return Recovered::kDropped;
  }
  const std::vector<std::string> items = read_record(fs, record);
  if (items.empty()) throw bad_record(record, "is not a commit record of tallowaybook");
  if (items[0] == kChangeWord) return finish_change(fs, folder, name, record, items);
  if (items[0] == kSortWord && items.size() == 2) {
    return undo_sort(fs, folder, name, record, items[1]);
  }
  throw bad_record(record, "is not a commit record of tallowaybook");
}

std::string recovered_message(Recovered recovered, std::string_view name) {
  const std::string cls = "class " + std::string(name) + ": ";
  switch (recovered) {
    case Recovered::kNothing:
      break;
    case Recovered::kImportFinished:
      return cls + "the import that was cut short is finished";
    case Recovered::kRestoreFinished:
      return cls + "the restore that was cut short is finished";
    case Recovered::kDropped:
      return cls + "a change cut short before it was committed is dropped; the class is as it was";
    case Recovered::kSortUndone:
      return cls + "the Sort and Compress (F4) that was cut short is undone; the class is as it " +
             "was before it";
    case Recovered::kEraseFinished:
      return cls + "the Erase Grades (F10) that was cut short is finished";
  }
  return "";
}

std::string recovered_line(Recovered recovered) {
  switch (recovered) {
    case Recovered::kNothing:
      break;
    case Recovered::kImportFinished:
      return "Import cut short, now finished";
    case Recovered::kRestoreFinished:
      return "Restore cut short, now finished";
    case Recovered::kDropped:
      return "Change cut short, dropped";
    case Recovered::kSortUndone:
      return "Sort cut short, class put back";
    case Recovered::kEraseFinished:
      return "Erase cut short, now finished";
  }
  return "";
}

}  // namespace gb
