// For tests: a file system that fails on purpose. It is the system's own file system, in the
// directory the test works in, with a full or write-protected disk, or a failing call, made
// to order; it logs every flush to storage, can kill the program at any call that changes the
// disk, and can crash, dropping whatever was not flushed, so that disk-full, kill and
// durability cases run as plain unit tests, without root.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/file_system.h"

namespace con {

class FaultFileSystem : public FileSystem {
 public:
  FaultFileSystem() = default;
  ~FaultFileSystem() override;
  FaultFileSystem(const FaultFileSystem&) = delete;
  FaultFileSystem& operator=(const FaultFileSystem&) = delete;

  // The calls a failure can be set on (read covers pread, write covers pwrite).
  enum class Call {
    kOpen,
    kRead,
    kWrite,
    kFsync,
    kClose,
    kTruncate,
    kRename,
    kUnlink,
    kMkdir,
    kRmdir,
    kList,
    kSize,
    kLock
  };

  // Makes calls of kind `call` on a path that contains `path_part` ("" for any path) fail with
  // `err`: after `pass` of them have gone through, `times` of them fail (-1: every one). A
  // rename matches by either of its paths; calls on an open file by the path it was opened
  // with.
  void fail(Call call, int err, const std::string& path_part = "", int pass = 0, int times = -1);
  // A disk with room for `bytes` more bytes: a write that needs more stores what fits and the
  // next one fails with ENOSPC. Deleting, truncating or replacing a file gives its room back.
  // Negative: as much room as the real disk has.
  void set_free_bytes(long bytes);
  long free_bytes() const { return free_; }
  // A write-protected disk: opening for writing, creating, writing, truncating, renaming,
  // deleting, making or removing a directory and changing permissions fail with EROFS.
  void set_read_only(bool read_only) { read_only_ = read_only; }
  // Ends every failure set with fail(), set_free_bytes() and set_read_only().
  void heal();
  // How many calls failed as fail() asked, so far: a fault loop knows when the k-th call never
  // came.
  int failed_calls() const { return failed_calls_; }

  // The program killed at its k-th change (k from 1): the k-th call that creates, writes,
  // truncates, renames or deletes a file, makes or removes a folder, flushes or locks does
  // not happen, and from it on every call fails with EIO, as for a program that is gone;
  // what it wrote so far stays as the system holds it (crash() then drops what was not
  // flushed). 0: no kill. changes() counts those calls so far, so that a loop over k ends
  // once a command runs through without reaching k.
  void kill_at(long k) { kill_at_ = k; }
  // The k-th such call fails with `err` instead, once; the calls after it go through.
  void fail_change(long k, int err) {
    fail_at_ = k;
    fail_err_ = err;
  }
  long changes() const { return changes_; }
  bool killed() const { return killed_; }

  // Every successful flush to storage since the start or the last clear_flushes(), in order,
  // by the path the file or directory was opened with.
  const std::vector<std::string>& flushes() const { return flushes_; }
  void clear_flushes() { flushes_.clear(); }

  // A power cut: in every directory this file system has opened or changed a file in, each
  // file it created, wrote, renamed or deleted goes back to the bytes it held when it was last
  // flushed (nothing, if never), and to the name it had in the directory's last flush (or
  // when first seen); files it never changed stay as they are, so that a crash never touches
  // another program's files beside the test's (in /tmp, say). Directories made or removed
  // stay as they are. Call it with no file open; what is left afterwards is the new starting
  // point.
  void crash();

  int open(const std::string& path, int flags, mode_t mode) override;
  int close(int fd) override;
  ssize_t read(int fd, void* buf, size_t count) override;
  ssize_t pread(int fd, void* buf, size_t count, off_t offset) override;
  ssize_t write(int fd, const void* buf, size_t count) override;
  ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) override;
  int fsync(int fd) override;
  int ftruncate(int fd, off_t length) override;
  int fstat(int fd, struct stat* st) override;
  int fchmod(int fd, mode_t mode) override;
  int fchown(int fd, uid_t owner, gid_t group) override;
  int flock(int fd, int operation) override;
  int stat(const std::string& path, struct stat* st) override;
  int lstat(const std::string& path, struct stat* st) override;
  int file_size(const std::string& path, off_t& size) override;
  int rename(const std::string& from, const std::string& to) override;
  int unlink(const std::string& path) override;
  int mkdir(const std::string& path, mode_t mode) override;
  int rmdir(const std::string& path) override;
  int list_directory(const std::string& dir, std::vector<std::string>& names) override;
  int free_space(const std::string& dir, double& bytes) override;

 private:
  struct Fault {
    Call call;
    int err;
    std::string path_part;
    int pass;
    int times;
  };
  // What a directory held when it was last flushed: its regular files' names and inodes.
  using Names = std::map<std::string, ino_t>;

  struct OpenFile {
    std::string path;
    int flags;
  };

  bool gone();
  bool killed_by(bool changes);
  bool should_fail(Call call, const std::string& path, const std::string& other = "");
  bool refuse_change(Call call, const std::string& path, const std::string& other = "");
  ssize_t write_within_room(int fd, const void* buf, size_t count, long long start,
                            const std::function<ssize_t(const void*, size_t)>& write);
  void watch_directory_of(const std::string& path);
  // Marks `path` as changed through this file system, for crash().
  void touch(const std::string& path);
  void drop(const std::string& path);
  std::string path_of(int fd) const;

  FileSystem& system_ = system_file_system();
  std::vector<Fault> faults_;
  int failed_calls_ = 0;
  long free_ = -1;
  bool read_only_ = false;
  long kill_at_ = 0;
  long fail_at_ = 0;
  int fail_err_ = 0;
  long changes_ = 0;
  bool killed_ = false;
  std::map<int, OpenFile> open_;
  std::vector<std::string> flushes_;
  std::map<std::string, Names> flushed_names_;  // by directory, as an absolute path
  std::map<ino_t, std::string> flushed_bytes_;  // by inode
  std::set<std::string> touched_;               // paths changed here, absolute
  // Files deleted or replaced, held open so that their inodes are not reused while the
  // names flushed may still refer to them.
  std::vector<int> kept_;
};

}  // namespace con
