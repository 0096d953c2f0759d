#include "console/file_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "console/temp_dir_testing.h"

namespace con {
namespace {

using Outcome = FileLock::Outcome;

TEST(FileLock, SecondLockOnTheSameFileIsRefusedUntilTheFirstGoes) {
  TempDir dir;
  put_file("ABC.nam", "names");
  FileLock first, second;
  EXPECT_EQ(first.lock("abc.NAM"), Outcome::kLocked);  // any letter case
  EXPECT_EQ(first.lock("ABC.nam"), Outcome::kLocked);  // held already: nothing changes
  EXPECT_EQ(second.lock("ABC.nam"), Outcome::kHeldElsewhere);
  EXPECT_FALSE(second.held());
  first.unlock();
  EXPECT_EQ(second.lock("ABC.nam"), Outcome::kLocked);
  EXPECT_EQ(file_bytes("ABC.nam"), "names");
  // Another file: the lock on the first is released.
  EXPECT_EQ(second.lock("XYZ.nam"), Outcome::kLocked);
  EXPECT_EQ(file_bytes("XYZ.nam"), "");
  EXPECT_EQ(first.lock("ABC.nam"), Outcome::kLocked);
}

TEST(FileLock, ALockDiesWithItsProcess) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileLock held;
    const char ok = held.lock("ABC.nam") == Outcome::kLocked ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = ::write(ready[1], &ok, 1);
    ::pause();  // killed below, without a chance to unlock
    ::_exit(0);
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, 'y');
  FileLock mine;
  EXPECT_EQ(mine.lock("ABC.nam"), Outcome::kHeldElsewhere);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(mine.lock("ABC.nam"), Outcome::kLocked);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(FileLock, AFileThatCannotBeCreatedGivesNoLock) {
  TempDir dir;
  FileLock lock;
  EXPECT_EQ(lock.lock("missing/ABC.nam"), Outcome::kNotPossible);
  EXPECT_FALSE(lock.held());
}

// A FIFO, a device or a socket under the name: the lock is taken or not possible, at once
// (opening a FIFO waits for a writer unless told not to), and the name is left as it was.
TEST(FileLock, ANameThatIsNotAFileNeverWaits) {
  for (const NotAFile kind : kNotAFileKinds) {
    SCOPED_TRACE(name_of(kind));
    TempDir dir;
    make_not_a_file("ABC.nam", kind);
    const auto type = std::filesystem::symlink_status("ABC.nam").type();
    FileLock lock;
    EXPECT_NE(lock.lock("ABC.nam"), Outcome::kHeldElsewhere);
    EXPECT_EQ(std::filesystem::symlink_status("ABC.nam").type(), type);
  }
}

}  // namespace
}  // namespace con
