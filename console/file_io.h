// The file calls under the data-file services, over a FileSystem: each call checked, retried
// on EINTR and short transfers, and every failure raised as the run-time error of errors.h.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/errors.h"
#include "console/file_system.h"

namespace con {

// A file open on a file system, closed when the object goes (errors ignored there; use
// close_checked where a failed close must be seen).
class FileDescriptor {
 public:
  FileDescriptor() = default;
  FileDescriptor(FileSystem& fs, int fd) : fs_(&fs), fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fs_(other.fs_), fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  ~FileDescriptor();

  int get() const { return fd_; }
  int release();
  // Closes the file; raises the mapped error when the close reports one (a write the file
  // system could only complete at close, such as a full disk).
  void close_checked();

 private:
  FileSystem* fs_ = nullptr;
  int fd_ = -1;
};

// The directory part of a path: "." for a bare name, "/" for a name in the root directory.
std::string directory_of(const std::string& path);

// The hidden temporary file beside `path` (".NAME.tmp" in the same directory) that a whole
// file is written to before it is renamed over `path`.
std::string temp_path_of(const std::string& path);

// Whether `path` names anything, a dangling link included.
bool exists(FileSystem& fs, const std::string& path);

// Raises the run-time error for errno `err` from `op` on `path` (error_from_errno), after
// looking at the path where the number depends on it.
[[noreturn]] void raise_errno(FileSystem& fs, int err, FileOp op, const std::string& path);

// Opens `path` with `flags` (O_CLOEXEC added; mode 0666 before the umask when creating),
// never waiting. Anything but a regular file (a directory, a FIFO, a socket, a device, also
// through a link) is refused with 75, a FIFO, socket or device without being opened. With
// O_CREAT, `created` (when given) tells whether this open made the file.
FileDescriptor open_file(FileSystem& fs, const std::string& path, int flags, FileOp op,
                         bool* created = nullptr);

// Reads up to `max` bytes from the current position ("" at the end of the file).
std::string read_some(FileSystem& fs, int fd, size_t max, const std::string& path);
// Reads up to `count` bytes at `offset`; fewer when the file ends first.
std::string read_at(FileSystem& fs, int fd, off_t offset, size_t count, const std::string& path);
// Writes every byte at `offset` (extending the file as needed).
void write_at(FileSystem& fs, int fd, off_t offset, std::string_view bytes);
// Writes every byte at the current position, for a device, a pipe or a file open for
// appending. Returns 0, or the errno of the failed write (ENOSPC for a write that takes
// nothing without an error: a device with no room, as a full disk); the caller picks the
// run-time error.
int write_all(FileSystem& fs, int fd, std::string_view bytes);

// The names in directory `dir` ("." and ".." left out). Raises 76 when it does not exist.
std::vector<std::string> directory_names(FileSystem& fs, const std::string& dir);

// Free bytes for an ordinary user on the file system that holds `dir`.
double free_space(FileSystem& fs, const std::string& dir);

// Makes `bytes` the whole contents of `path`, whose descriptor `fd` (open for writing) the
// caller hands over. A regular file is replaced through a temporary file beside it that is
// flushed and renamed over it, so that a crash leaves either the old or the new contents;
// where that is not possible (a link, no room for a second copy, a directory that refuses new
// files) the file is rewritten in place, never emptied first: a disk too full for that as
// well leaves the old contents as they were. Raises 61 for a full disk, 57 for a failed write.
// Returns true when the file was replaced, its new contents flushed (its directory not yet),
// false when it was rewritten in place, unflushed.
bool replace_contents(FileSystem& fs, const std::string& path, FileDescriptor fd,
                      std::string_view bytes);

}  // namespace con
