/*
 * Does the server's small disk work through the con::FileSystem seam and reports failures as
 * con::UserError with the path and a reason. Reading checks the file that was opened, and writing
 * renames a finished copy over the old file.
 */
#include "server/server_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "console/cli.h"
#include "console/file_io.h"

namespace srv {
namespace {

// The error number is an argument because clean-up calls, such as the unlink in
// write_private_file(), may change errno before the message is made.
[[noreturn]] void fail(const std::string& path, int err) {
  throw con::UserError(path + ": " + std::strerror(err));
}

}  // namespace

void make_folder(con::FileSystem& fs, const std::string& path) {
  struct stat st {};
  if (fs.lstat(path, &st) == 0) {
    if (!S_ISDIR(st.st_mode)) throw con::UserError(path + ": not a folder");
    return;
  }
  if (fs.mkdir(path, 0700) != 0 && errno != EEXIST) fail(path, errno);
}

bool read_small_file(con::FileSystem& fs, const std::string& path, size_t limit, std::string& out) {
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer. The type and size are
  // then asked of the descriptor, not the path, so the file checked is the file read.
  const int fd = fs.open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    if (errno == ELOOP) throw con::UserError(path + ": a link, which is not followed");
    fail(path, errno);
  }
  con::FileDescriptor file(fs, fd);
  struct stat st {};
  if (fs.fstat(fd, &st) != 0) fail(path, errno);
  if (!S_ISREG(st.st_mode)) throw con::UserError(path + ": not a regular file");
  if (static_cast<size_t>(st.st_size) > limit) {
    throw con::UserError(path + ": larger than " + std::to_string(limit) + " bytes");
  }
  out.clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = fs.read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(path, errno);
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    // Checked again while reading, since the file may have grown after fstat gave its size.
    if (out.size() > limit) {
      throw con::UserError(path + ": larger than " + std::to_string(limit) + " bytes");
    }
  }
  return true;
}

void write_private_file(con::FileSystem& fs, const std::string& path, std::string_view bytes) {
  const std::string temp = con::temp_path_of(path);
  fs.unlink(temp);  // left by a crash, if anything
  const int fd = fs.open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) fail(temp, errno);
  con::FileDescriptor file(fs, fd);
  int err = con::write_all(fs, fd, bytes);
  if (err == 0 && fs.fsync(fd) != 0) err = errno;
  // release() gives up ownership first, so that `file` does not close the descriptor a second
  // time. After an earlier error this step is skipped and `file` still closes it.
  if (err == 0 && fs.close(file.release()) != 0) err = errno;
  if (err == 0 && fs.rename(temp, path) != 0) err = errno;
  if (err != 0) {
    fs.unlink(temp);
    fail(path, err);
  }
  // The rename is kept only once the folder is flushed.
  const int dir = fs.open(con::directory_of(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dir >= 0) {
    fs.fsync(dir);
    fs.close(dir);
  }
}

}  // namespace srv
