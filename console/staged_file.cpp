/*
 * Replaces a file's contents as a whole: the bytes go to a temporary file, which is flushed and
 * then renamed over the target, so a failure before the rename leaves the old contents alone.
 * Constructing a StagedFile does the writing and commit() the renaming; one destroyed uncommitted
 * removes its temporary file. Devices and pipes are written directly instead.
 */
#include "console/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "console/errors.h"
#include "console/file_io.h"

namespace con {

namespace {

// Writes `bytes` into the device or pipe `path` names, as a shell's redirection does.
void write_into(FileSystem& fs, const std::string& path, std::string_view bytes) {
  const int fd = fs.open(path, O_WRONLY | O_CLOEXEC, 0);
  if (fd < 0) raise_errno(fs, errno, FileOp::kWrite, path);
  FileDescriptor out(fs, fd);
  if (const int err = write_all(fs, fd, bytes); err != 0) {
    throw RuntimeError(error_from_errno(err, FileOp::kWrite), {path, err});
  }
  out.close_checked();
}

// The file a link to a regular file names, or `path` itself when it is no such link.
std::string linked_file(FileSystem& fs, const std::string& path) {
  struct stat st;
  // A rename onto a link would replace the link itself, so the file behind it has to become the
  // target.
  if (fs.lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string file(real);
  std::free(real);
  return file;
}

}  // namespace

StagedFile::StagedFile(FileSystem& fs, std::string path, std::string_view bytes)
    : StagedFile(fs, path, temp_path_of(path), bytes) {}

StagedFile::StagedFile(FileSystem& fs, std::string path, std::string temp, std::string_view bytes)
    : fs_(&fs), path_(std::move(path)), temp_(std::move(temp)) {
  FileDescriptor out =
      open_file(fs, temp_, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, FileOp::kCreate);
  pending_ = true;
  try {
    struct stat old;
    // An existing target passes on its permission bits, so mode 0100640 gives 0640; a new file
    // keeps the mode it was created with.
    if (fs.stat(path_, &old) == 0 && fs.fchmod(out.get(), old.st_mode & 07777) != 0) {
      raise_errno(fs, errno, FileOp::kWrite, temp_);
    }
    write_at(fs, out.get(), 0, bytes);
    // Flushed before commit() can rename it, or a crash could leave the target's name on
    // incomplete data.
    if (fs.fsync(out.get()) != 0) throw RuntimeError(flush_error(errno), {temp_, errno});
    out.close_checked();
  } catch (...) {
    // The destructor does not run when this constructor throws, so the temporary file is removed
    // here.
    fs.unlink(temp_);
    pending_ = false;
    throw;
  }
}

StagedFile::~StagedFile() {
  if (pending_) fs_->unlink(temp_);
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : fs_(other.fs_),
      path_(std::move(other.path_)),
      temp_(std::move(other.temp_)),
      pending_(other.pending_) {
  other.pending_ = false;
}

void StagedFile::commit() {
  if (fs_->rename(temp_, path_) != 0) {
    // Saved first, as the unlink may overwrite errno.
    const int err = errno;
    fs_->unlink(temp_);
    pending_ = false;
    raise_errno(*fs_, err, FileOp::kCreate, path_);
  }
  pending_ = false;
  // An error raised here comes after the rename: path_ already names the new contents.
  sync_directory(*fs_, directory_of(path_));
}

void write_whole_file(FileSystem& fs, const std::string& path, std::string_view bytes) {
  struct stat st;
  const bool there = fs.stat(path, &st) == 0;
  if (there && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    write_into(fs, path, bytes);
    return;
  }
  StagedFile(fs, there ? linked_file(fs, path) : path, bytes).commit();
}

void sync_directory(FileSystem& fs, const std::string& dir) {
  const int fd = fs.open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) raise_errno(fs, errno, FileOp::kRead, dir);
  FileDescriptor directory(fs, fd);
  // EINVAL: a file system that cannot flush a directory; nothing more can be done.
  if (fs.fsync(fd) != 0 && errno != EINVAL) throw RuntimeError(flush_error(errno), {dir, errno});
}

}  // namespace con
