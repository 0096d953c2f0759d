// Whole files put in place in one step: the bytes are written to a hidden temporary file
// beside the target and flushed to storage, then renamed over the target and the directory
// flushed, so that a crash or a failure leaves the old contents or the new ones, never a
// mixture. Several staged files are written first and renamed afterwards, so a set of files
// is refused whole when one of them cannot be written.
#pragma once

#include <string>
#include <string_view>

#include "console/file_system.h"

namespace con {

class StagedFile {
 public:
  // Writes `bytes` to ".NAME.tmp" beside `path` and flushes it; an existing target's
  // permissions are kept. Raises the run-time error of the failing step (61 for a full disk,
  // 70 for a write-protected one, 57 for a failed write); nothing is left behind then.
  StagedFile(FileSystem& fs, std::string path, std::string_view bytes);
  // The same with the temporary file `temp` (a path beside `path`) instead.
  StagedFile(FileSystem& fs, std::string path, std::string temp, std::string_view bytes);
  // Removes the temporary file when it was never committed.
  ~StagedFile();
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Renames the temporary file over the target and flushes the directory. Raises the
  // run-time error of a failed rename (the temporary file is removed) or flush.
  void commit();
  // Leaves the temporary file where it is, for a commit that renames it later.
  void release() { pending_ = false; }
  const std::string& path() const { return path_; }
  const std::string& temp() const { return temp_; }

 private:
  FileSystem* fs_;
  std::string path_;
  std::string temp_;
  bool pending_ = false;  // the temporary file exists and is not renamed yet
};

// Makes `bytes` the whole contents of `path` through a StagedFile. A link to a file stays a
// link: the file it names is the one replaced. A device or a pipe, or a link to one (the
// output /dev/stdout, /dev/null, a FIFO), is no file to put in place: the bytes are written
// into it as a shell's redirection writes them. Raises the run-time error of the failing
// step (61 for a device with no room, such as /dev/full).
void write_whole_file(FileSystem& fs, const std::string& path, std::string_view bytes);

// Flushes directory `dir` to storage, so that the names created, renamed or removed in it
// survive a crash. Raises the run-time error of a failed flush.
void sync_directory(FileSystem& fs, const std::string& dir);

}  // namespace con
