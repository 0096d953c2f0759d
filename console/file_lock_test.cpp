#include "console/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "console/file_system_testing.h"
#include "console/temp_dir_testing.h"

namespace con {
namespace {

using Mode = FileLock::Mode;
using Outcome = FileLock::Outcome;
using std::chrono::milliseconds;

FileSystem& fs() {
  return system_file_system();
}

// Shared locks go together, an exclusive one goes alone; a lock changes mode in place, or
// moves to another file; two objects in one process exclude each other as two processes do.
// The file is created empty and never written.
TEST(FileLock, SharedLocksGoTogetherAndAnExclusiveOneAlone) {
  TempDir dir;
  FileLock a(fs()), b(fs());
  const struct {
    FileLock* lock;
    const char* path;
    Mode mode;
    Outcome outcome;
  } steps[] = {
      {&a, "L", Mode::kShared, Outcome::kLocked},
      {&b, "L", Mode::kShared, Outcome::kLocked},
      {&b, "L", Mode::kExclusive, Outcome::kHeldElsewhere},  // and b holds nothing now
      {&a, "L", Mode::kExclusive, Outcome::kLocked},
      {&b, "L", Mode::kShared, Outcome::kHeldElsewhere},
      {&b, "M", Mode::kExclusive, Outcome::kLocked},      // another file
      {&a, "M", Mode::kShared, Outcome::kHeldElsewhere},  // a lets L go first
      {&b, "L", Mode::kExclusive, Outcome::kLocked},      // and b lets M go
      {&a, "M", Mode::kExclusive, Outcome::kLocked},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.lock == &a ? "a " : "b ") + s.path);
    EXPECT_EQ(s.lock->lock(s.path, s.mode), s.outcome);
    EXPECT_EQ(s.lock->held(), s.outcome == Outcome::kLocked);
  }
  EXPECT_TRUE(a.holds(Mode::kShared));
  EXPECT_TRUE(held_elsewhere(fs(), "L", Mode::kShared));
  EXPECT_FALSE(held_elsewhere(fs(), "missing", Mode::kExclusive));
  b.unlock();
  EXPECT_FALSE(held_elsewhere(fs(), "L", Mode::kExclusive));
  EXPECT_EQ(file_bytes("L"), "");
  EXPECT_EQ(file_bytes("M"), "");
}

// A child process that takes the exclusive lock on "L", then holds it for `hold_us`
// microseconds and ends, or (0) until it is killed. Returns once it holds the lock.
pid_t child_holding_lock(useconds_t hold_us) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    FileLock held(fs());
    const char c = held.lock("L", Mode::kExclusive) == Outcome::kLocked ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = ::write(ready[1], &c, 1);
    if (hold_us == 0) ::pause();  // killed, without a chance to unlock
    ::usleep(hold_us);
    ::_exit(0);  // the lock goes with the process
  }
  char c = 0;
  const bool held = child > 0 && ::read(ready[0], &c, 1) == 1 && c == 'y';
  ::close(ready[0]);
  ::close(ready[1]);
  return held ? child : -1;
}

// A lock that is held is waited for up to the time given, and had once it is let go.
TEST(FileLock, WaitsForAHolderToLetGo) {
  TempDir dir;
  const pid_t child = child_holding_lock(300000);  // the long wait below spans its hold
  ASSERT_GT(child, 0);
  FileLock mine(fs());
  EXPECT_EQ(mine.lock("L", Mode::kShared, milliseconds{20}), Outcome::kHeldElsewhere);
  EXPECT_EQ(mine.lock("L", Mode::kExclusive, milliseconds{20000}), Outcome::kLocked);
  ::waitpid(child, nullptr, 0);
}

TEST(FileLock, ALockDiesWithItsProcess) {
  TempDir dir;
  const pid_t child = child_holding_lock(0);
  ASSERT_GT(child, 0);
  FileLock mine(fs());
  EXPECT_EQ(mine.lock("L", Mode::kExclusive), Outcome::kHeldElsewhere);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(mine.lock("L", Mode::kExclusive), Outcome::kLocked);
}

// No lock: a file that cannot be created, and a system without locks (ENOLCK, as some
// network file systems answer); but a write-protected disk takes one, for the file is only
// read. A name that is no file is neither opened nor waited on, and is left as it was.
TEST(FileLock, WhereNoLockCanBeHad) {
  TempDir dir;
  FileLock lock(fs());
  EXPECT_EQ(lock.lock("missing/L", Mode::kShared), Outcome::kNotPossible);
  EXPECT_EQ(lock.error(), ENOENT);

  FaultFileSystem faults;
  faults.fail(FaultFileSystem::Call::kLock, ENOLCK);
  FileLock unlocked(faults);
  EXPECT_EQ(unlocked.lock("L", Mode::kExclusive), Outcome::kNotPossible);
  EXPECT_EQ(unlocked.error(), ENOLCK);
  EXPECT_FALSE(unlocked.held());

  faults.heal();
  faults.set_read_only(true);
  FileLock protected_disk(faults);
  EXPECT_EQ(protected_disk.lock("L", Mode::kExclusive), Outcome::kLocked);
  EXPECT_EQ(protected_disk.lock("N", Mode::kExclusive), Outcome::kNotPossible) << "not created";
  EXPECT_EQ(protected_disk.error(), EROFS);

  for (const NotAFile kind : kNotAFileKinds) {
    SCOPED_TRACE(name_of(kind));
    TempDir inner;
    make_not_a_file("L", kind);
    const auto type = std::filesystem::symlink_status("L").type();
    FileLock other(fs());
    EXPECT_EQ(other.lock("L", Mode::kExclusive), Outcome::kNotPossible);
    EXPECT_EQ(std::filesystem::symlink_status("L").type(), type);
  }
}

}  // namespace
}  // namespace con
