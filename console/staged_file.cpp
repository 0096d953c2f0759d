#include "console/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "console/errors.h"
#include "console/file_io.h"

namespace con {

namespace {

std::string temp_path_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, base) + "." + path.substr(base) + ".tmp";
}

}  // namespace

StagedFile::StagedFile(FileSystem& fs, std::string path, std::string_view bytes)
    : fs_(&fs), path_(std::move(path)), temp_(temp_path_of(path_)) {
  FileDescriptor out =
      open_file(fs, temp_, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, FileOp::kCreate);
  pending_ = true;
  try {
    struct stat old;
    if (fs.stat(path_, &old) == 0 && fs.fchmod(out.get(), old.st_mode & 07777) != 0) {
      raise_errno(fs, errno, FileOp::kWrite, temp_);
    }
    write_at(fs, out.get(), 0, bytes);
    if (fs.fsync(out.get()) != 0) throw RuntimeError(flush_error(errno));
    out.close_checked();
  } catch (...) {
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
    const int err = errno;
    fs_->unlink(temp_);
    pending_ = false;
    raise_errno(*fs_, err, FileOp::kCreate, path_);
  }
  pending_ = false;
  sync_directory(*fs_, directory_of(path_));
}

void write_whole_file(FileSystem& fs, const std::string& path, std::string_view bytes) {
  StagedFile(fs, path, bytes).commit();
}

void sync_directory(FileSystem& fs, const std::string& dir) {
  const int fd = fs.open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) raise_errno(fs, errno, FileOp::kRead, dir);
  FileDescriptor directory(fs, fd);
  // EINVAL: a file system that cannot flush a directory; nothing more can be done.
  if (fs.fsync(fd) != 0 && errno != EINVAL) throw RuntimeError(flush_error(errno));
}

}  // namespace con
