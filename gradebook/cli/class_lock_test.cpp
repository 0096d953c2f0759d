#include "gradebook/cli/class_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/error_of_testing.h"
#include "console/file_lock.h"
#include "console/temp_dir_testing.h"

namespace gb {
namespace {

using Outcome = con::FileLock::Outcome;

TEST(CommandLock, AClassOpenInAWindowIsRefusedAndAClassBeingWrittenDoesNotOpen) {
  con::TempDir dir;
  con::put_file("abc.NAM", "LEE");
  {
    con::FileLock window;  // the lock a window takes on the class it opens
    ASSERT_EQ(window.lock("ABC.nam"), Outcome::kLocked);
    EXPECT_EQ(con::message_of([] { CommandLock lock("ABC"); }),
              "class ABC is open in a tallowaybook window: leave it there first");
  }
  {
    CommandLock lock("ABC");  // the window is gone: any letter case of the file
    con::FileLock window;
    EXPECT_EQ(window.lock("ABC.nam"), Outcome::kHeldElsewhere);
  }
  con::FileLock window;
  EXPECT_EQ(window.lock("ABC.nam"), Outcome::kLocked);
  EXPECT_EQ(con::file_bytes("abc.NAM"), "LEE");
}

TEST(CommandLock, TheNamesFileTheLockCreatedGoesUnlessTheClassWasWritten) {
  con::TempDir dir;
  { CommandLock unwritten("NEW"); }
  EXPECT_FALSE(std::filesystem::exists("NEW.nam"));
  {
    CommandLock written("NEW");
    con::put_file("NEW.nam", "ANN");
  }
  EXPECT_EQ(con::file_bytes("NEW.nam"), "ANN");  // written but not kept: not empty, so kept
  std::filesystem::remove("NEW.nam");
  {
    CommandLock kept("NEW");
    kept.keep();
  }
  EXPECT_EQ(con::file_bytes("NEW.nam"), "");  // a class of empty files stays
  // A class that was there keeps its empty names file.
  { CommandLock again("NEW"); }
  EXPECT_TRUE(std::filesystem::exists("NEW.nam"));
  // The window's refusal leaves the file the window locked.
  con::FileLock window;
  ASSERT_EQ(window.lock("OPEN.nam"), Outcome::kLocked);
  EXPECT_THROW(CommandLock("OPEN"), con::UserError);
  EXPECT_TRUE(std::filesystem::exists("OPEN.nam"));
}

}  // namespace
}  // namespace gb
