/*
 * Puts made-to-order failures in front of the real file system. A call first passes the kill
 * check, which also counts changes, then, where they apply, the faults set and the write
 * protection, and only then reaches the system. On the way the class keeps the room left, the path
 * and flags of open descriptors, and snapshots of names and bytes as last flushed. crash()
 * rebuilds the touched files from those snapshots, so a directory must be watched before anything
 * in it changes.
 */
#include "console/file_system_testing.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "console/file_io.h"
#include "console/temp_dir_testing.h"

namespace con {

namespace {

// `path` made absolute, without "." and ".." steps: the key of a folder or a file watched.
std::string absolute_of(const std::string& path) {
  // Relative paths resolve against the current directory, so changing it between calls would give
  // the same file another key. Links are not resolved.
  return std::filesystem::absolute(path).lexically_normal().string();
}

// The regular files of `dir` by name, with their inodes.
std::map<std::string, ino_t> regular_files_in(const std::string& dir) {
  std::map<std::string, ino_t> names;
  std::error_code ec;
  // With ec given, a directory that cannot be opened yields an empty map instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    struct stat st;
    if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      names[entry.path().filename().string()] = st.st_ino;
    }
  }
  return names;
}

}  // namespace

FaultFileSystem::~FaultFileSystem() {
  for (int fd : kept_) ::close(fd);
}

void FaultFileSystem::fail(Call call, int err, const std::string& path_part, int pass, int times) {
  faults_.push_back({call, err, path_part, pass, times});
}

void FaultFileSystem::set_free_bytes(long bytes) {
  free_ = bytes < 0 ? -1 : bytes;
}

void FaultFileSystem::heal() {
  // Only these three settings end: a kill that has happened, a planned kill or fail_change(), and
  // the counters stay in force.
  faults_.clear();
  free_ = -1;
  read_only_ = false;
}

// After a kill every call fails, as for a program that is gone.
bool FaultFileSystem::gone() {
  if (!killed_) return false;
  errno = EIO;
  return true;
}

// A call about to be made; `changes` for one that changes the disk or takes a lock, which is
// counted and may be the kill.
bool FaultFileSystem::killed_by(bool changes) {
  if (gone()) return true;
  if (!changes) return false;
  // Counted before faults and write protection are looked at, so a refused change counts too. With
  // kill_at(3) two changes pass this check, the third is the kill, and the count then stays at 3.
  ++changes_;
  // Tested before the kill: if both are set to the same number, this call fails once and the kill
  // is passed over.
  if (changes_ == fail_at_) {
    errno = fail_err_;
    return true;
  }
  if (kill_at_ <= 0 || changes_ != kill_at_) return false;
  killed_ = true;
  return gone();
}

bool FaultFileSystem::should_fail(Call call, const std::string& path, const std::string& other) {
  // The first fault that matches and is not used up decides alone. With pass 1 and times 1, the
  // first call lowers pass and goes through, the second lowers times and fails, and the third
  // skips this fault. A negative times is never lowered, so it fails without end.
  for (Fault& f : faults_) {
    const bool matches =
        f.call == call && (f.path_part.empty() || path.find(f.path_part) != std::string::npos ||
                           other.find(f.path_part) != std::string::npos);
    if (!matches || f.times == 0) continue;
    if (f.pass > 0) {
      --f.pass;
      return false;
    }
    if (f.times > 0) --f.times;
    ++failed_calls_;
    errno = f.err;
    return true;
  }
  return false;
}

bool FaultFileSystem::refuse_change(Call call, const std::string& path, const std::string& other) {
  // A fault set on purpose comes before write protection, so its own error is the one reported.
  if (should_fail(call, path, other)) return true;
  if (!read_only_) return false;
  errno = EROFS;
  return true;
}

std::string FaultFileSystem::path_of(int fd) const {
  const auto it = open_.find(fd);
  // A descriptor not opened here has an empty path, which only a fault for any path matches.
  return it == open_.end() ? std::string() : it->second.path;
}

void FaultFileSystem::watch_directory_of(const std::string& path) {
  const std::string dir = absolute_of(directory_of(path));
  // Only the first sight takes a snapshot here; later ones come from flushing the directory, or
  // unflushed changes would pass as stored.
  if (flushed_names_.count(dir) != 0) return;
  Names names = regular_files_in(dir);
  for (const auto& [name, ino] : names) {
    // Files found at first sight count as flushed, but bytes already recorded for an inode are
    // kept, as the file may have changed since.
    if (flushed_bytes_.count(ino) == 0) flushed_bytes_[ino] = file_bytes(dir + "/" + name);
  }
  flushed_names_[dir] = std::move(names);
}

void FaultFileSystem::touch(const std::string& path) {
  touched_.insert(absolute_of(path));
}

// `path` is about to be deleted or replaced: its room comes back, and its inode is held.
void FaultFileSystem::drop(const std::string& path) {
  struct stat st;
  if (system_.lstat(path, &st) != 0 || !S_ISREG(st.st_mode)) return;
  // With another hard link left, deleting this name frees nothing.
  if (free_ >= 0 && st.st_nlink == 1) free_ += st.st_size;
  // An open descriptor keeps the inode number taken. Were it reused, flushing the new file would
  // overwrite the bytes that crash() needs for the old one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) kept_.push_back(fd);
}

int FaultFileSystem::open(const std::string& path, int flags, mode_t mode) {
  if (killed_by((flags & (O_CREAT | O_TRUNC)) != 0)) return -1;
  watch_directory_of(path);
  struct stat st;
  const bool present = system_.stat(path, &st) == 0;
  const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC) != 0;
  const bool creates = (flags & O_CREAT) != 0 && !present;
  if (should_fail(Call::kOpen, path)) return -1;
  // Opening a missing file for writing without O_CREAT is not refused here; the system reports
  // that it is missing.
  if (read_only_ && (creates || (present && writes))) {
    errno = EROFS;
    return -1;
  }
  // The size comes from the stat above because the open itself empties the file.
  if (present && (flags & O_TRUNC) != 0 && free_ >= 0 && S_ISREG(st.st_mode)) {
    free_ += st.st_size;
  }
  const int fd = system_.open(path, flags, mode);
  if (fd >= 0) open_[fd] = {path, flags};
  // Marking the path at the open covers later writes and truncations through the descriptor, which
  // do not mark it themselves.
  if (fd >= 0 && (writes || creates)) touch(path);
  return fd;
}

int FaultFileSystem::close(int fd) {
  // Taken before the entry is erased, since the fault is matched by path. The real close runs even
  // after a kill, so no descriptor leaks.
  const std::string path = path_of(fd);
  open_.erase(fd);
  const int rc = system_.close(fd);  // the descriptor goes even when the close fails
  if (gone()) return -1;
  if (rc == 0 && should_fail(Call::kClose, path)) return -1;
  return rc;
}

ssize_t FaultFileSystem::read(int fd, void* buf, size_t count) {
  if (killed_by(false) || should_fail(Call::kRead, path_of(fd))) return -1;
  return system_.read(fd, buf, count);
}

ssize_t FaultFileSystem::pread(int fd, void* buf, size_t count, off_t offset) {
  if (killed_by(false) || should_fail(Call::kRead, path_of(fd))) return -1;
  return system_.pread(fd, buf, count, offset);
}

// Writes what fits in the room left: bytes from `start` that lie beyond the end of the file
// take room. Nothing fitting is ENOSPC.
ssize_t FaultFileSystem::write_within_room(
    int fd, const void* buf, size_t count, long long start,
    const std::function<ssize_t(const void*, size_t)>& write) {
  if (killed_by(true) || refuse_change(Call::kWrite, path_of(fd))) return -1;
  struct stat st;
  if (system_.fstat(fd, &st) != 0) return -1;
  const long long size = st.st_size;
  size_t fits = count;
  if (free_ >= 0) {
    // Only growth takes room. With 2 bytes free and a file of 8, writing 5 at offset 8 grows it by
    // 5, which is 3 too many, so 2 fit. Rewriting 2 bytes at offset 0 grows nothing and passes on
    // a full disk.
    const long long growth = std::max(0LL, start + static_cast<long long>(count) - size);
    if (growth > free_) fits = count - static_cast<size_t>(growth - free_);
    if (fits == 0 && count > 0) {
      errno = ENOSPC;
      return -1;
    }
  }
  const ssize_t n = write(buf, fits);
  // Charged by what was really written, as the system may write less than asked.
  if (n > 0 && free_ >= 0) free_ -= std::max(0LL, start + n - size);
  return n;
}

ssize_t FaultFileSystem::write(int fd, const void* buf, size_t count) {
  const auto it = open_.find(fd);
  const bool append = it != open_.end() && (it->second.flags & O_APPEND) != 0;
  struct stat st;
  // An appending write lands at the end of the file whatever the offset; otherwise lseek by 0
  // reads the position without moving it.
  const long long start =
      append ? (system_.fstat(fd, &st) == 0 ? st.st_size : 0) : ::lseek(fd, 0, SEEK_CUR);
  return write_within_room(fd, buf, count, start,
                           [&](const void* b, size_t n) { return system_.write(fd, b, n); });
}

ssize_t FaultFileSystem::pwrite(int fd, const void* buf, size_t count, off_t offset) {
  return write_within_room(fd, buf, count, offset, [&](const void* b, size_t n) {
    return system_.pwrite(fd, b, n, offset);
  });
}

int FaultFileSystem::fsync(int fd) {
  const std::string path = path_of(fd);
  if (killed_by(true) || should_fail(Call::kFsync, path)) return -1;
  if (system_.fsync(fd) != 0) return -1;
  struct stat st;
  if (system_.fstat(fd, &st) == 0) {
    if (S_ISREG(st.st_mode)) {
      // Reading through the descriptor's /proc entry finds the right file even if its name has
      // changed since the open.
      flushed_bytes_[st.st_ino] = file_bytes("/proc/self/fd/" + std::to_string(fd));
    } else if (S_ISDIR(st.st_mode)) {
      const std::string dir = absolute_of(path);
      // Names and bytes are recorded apart: a file named here but never flushed itself comes back
      // empty after a crash.
      flushed_names_[dir] = regular_files_in(dir);
    }
  }
  flushes_.push_back(path);
  return 0;
}

int FaultFileSystem::ftruncate(int fd, off_t length) {
  if (killed_by(true) || refuse_change(Call::kTruncate, path_of(fd))) return -1;
  struct stat st;
  if (free_ >= 0 && system_.fstat(fd, &st) == 0 && st.st_size > length) {
    free_ += st.st_size - length;
  }
  return system_.ftruncate(fd, length);
}

int FaultFileSystem::fstat(int fd, struct stat* st) {
  if (killed_by(false)) return -1;
  return system_.fstat(fd, st);
}

int FaultFileSystem::fchmod(int fd, mode_t mode) {
  // No fault kind covers this call, so only a kill, fail_change() or write protection can make it
  // fail on order.
  if (killed_by(true)) return -1;
  if (read_only_) {
    errno = EROFS;
    return -1;
  }
  return system_.fchmod(fd, mode);
}

int FaultFileSystem::fchown(int fd, uid_t owner, gid_t group) {
  if (killed_by(true)) return -1;
  if (read_only_) {
    errno = EROFS;
    return -1;
  }
  return system_.fchown(fd, owner, group);
}

int FaultFileSystem::flock(int fd, int operation) {
  if (killed_by(true) || should_fail(Call::kLock, path_of(fd))) return -1;
  return system_.flock(fd, operation);
}

int FaultFileSystem::stat(const std::string& path, struct stat* st) {
  if (killed_by(false)) return -1;
  return system_.stat(path, st);
}

int FaultFileSystem::lstat(const std::string& path, struct stat* st) {
  if (killed_by(false)) return -1;
  return system_.lstat(path, st);
}

int FaultFileSystem::file_size(const std::string& path, off_t& size) {
  if (killed_by(false) || should_fail(Call::kSize, path)) return -1;
  return system_.file_size(path, size);
}

int FaultFileSystem::rename(const std::string& from, const std::string& to) {
  if (killed_by(true)) return -1;
  // Both folders are recorded before the names move. Flushed bytes are kept by inode, so they
  // follow a file to its new name.
  watch_directory_of(from);
  watch_directory_of(to);
  if (refuse_change(Call::kRename, from, to)) return -1;
  touch(from);
  touch(to);
  // Must come before the rename, after which the replaced file can no longer be reached by this
  // name.
  drop(to);
  return system_.rename(from, to);
}

int FaultFileSystem::unlink(const std::string& path) {
  if (killed_by(true)) return -1;
  watch_directory_of(path);
  if (refuse_change(Call::kUnlink, path)) return -1;
  touch(path);
  drop(path);
  return system_.unlink(path);
}

int FaultFileSystem::mkdir(const std::string& path, mode_t mode) {
  if (killed_by(true) || refuse_change(Call::kMkdir, path)) return -1;
  return system_.mkdir(path, mode);
}

int FaultFileSystem::rmdir(const std::string& path) {
  if (killed_by(true) || refuse_change(Call::kRmdir, path)) return -1;
  return system_.rmdir(path);
}

int FaultFileSystem::list_directory(const std::string& dir, std::vector<std::string>& names) {
  // The added slash lets a fault on "data/" match the listing of "data" itself.
  if (killed_by(false) || should_fail(Call::kList, dir + "/")) return -1;
  return system_.list_directory(dir, names);
}

int FaultFileSystem::free_space(const std::string& dir, double& bytes) {
  if (killed_by(false)) return -1;
  if (free_ < 0) return system_.free_space(dir, bytes);
  bytes = static_cast<double>(free_);
  return 0;
}

void FaultFileSystem::crash() {
  for (const auto& [dir, names] : flushed_names_) {
    const std::filesystem::path folder = dir;
    const auto touched = [&](const std::string& name) {
      return touched_.count((folder / name).lexically_normal().string()) != 0;
    };
    // First the touched files present now go, then those in the snapshot are written again. A file
    // made after the last folder flush thus vanishes, and one deleted after it returns. Neither
    // step uses the counted calls, so this works after a kill.
    for (const auto& [name, ino] : regular_files_in(dir)) {
      if (touched(name)) ::unlink((dir + "/" + name).c_str());
    }
    for (const auto& [name, ino] : names) {
      if (!touched(name)) continue;
      const auto bytes = flushed_bytes_.find(ino);
      // Opening the stream creates the file even when no bytes were ever flushed for it.
      std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
      if (bytes != flushed_bytes_.end()) out << bytes->second;
    }
  }
  // With the snapshots gone, the next call that watches a folder records it afresh, and the held
  // inodes are no longer needed.
  flushed_names_.clear();
  flushed_bytes_.clear();
  touched_.clear();
  for (int fd : kept_) ::close(fd);
  kept_.clear();
}

}  // namespace con
