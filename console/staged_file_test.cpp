#include "console/staged_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "console/error_of_testing.h"
#include "console/file_system_testing.h"
#include "console/temp_dir_testing.h"

namespace con {
namespace {

TEST(StagedFile, ReplacesWholeAfterAFlushAndKeepsThePermissions) {
  TempDir dir;
  FaultFileSystem fs;
  put_file("A.TXT", "old");
  ::chmod("A.TXT", 0640);
  write_whole_file(fs, "A.TXT", "new bytes");
  EXPECT_EQ(file_bytes("A.TXT"), "new bytes");
  struct stat st;
  ASSERT_EQ(::stat("A.TXT", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // The new bytes are on the disk before they take the old ones' place, and the name after.
  EXPECT_EQ(fs.flushes(), (std::vector<std::string>{".A.TXT.tmp", "."}));
  EXPECT_FALSE(std::filesystem::exists(".A.TXT.tmp"));
}

TEST(StagedFile, AFailureLeavesTheOldFileAndNoTemporaryOne) {
  struct Case {
    const char* what;
    void (*arm)(FaultFileSystem&);
    int error;
  };
  const Case cases[] = {
      {"full disk", [](FaultFileSystem& fs) { fs.set_free_bytes(3); }, kDiskFull},
      {"write-protected", [](FaultFileSystem& fs) { fs.set_read_only(true); }, kPermissionDenied},
      {"failed flush", [](FaultFileSystem& fs) { fs.fail(FaultFileSystem::Call::kFsync, EIO); },
       kDeviceIO},
      {"failed rename", [](FaultFileSystem& fs) { fs.fail(FaultFileSystem::Call::kRename, EIO); },
       kDeviceIO},
  };
  for (const Case& c : cases) {
    TempDir dir;
    FaultFileSystem fs;
    put_file("A.TXT", "old");
    c.arm(fs);
    EXPECT_EQ(error_of([&] { write_whole_file(fs, "A.TXT", "new bytes"); }), c.error) << c.what;
    EXPECT_EQ(file_bytes("A.TXT"), "old") << c.what;
    EXPECT_FALSE(std::filesystem::exists(".A.TXT.tmp")) << c.what;
  }
}

TEST(StagedFile, NothingChangesUntilCommitAndAnUncommittedOneGoes) {
  TempDir dir;
  FaultFileSystem fs;
  {
    StagedFile a(fs, "A.TXT", "a");
    StagedFile b(fs, "B.TXT", "b");
    EXPECT_FALSE(std::filesystem::exists("A.TXT"));
    a.commit();
    EXPECT_EQ(file_bytes("A.TXT"), "a");
  }
  EXPECT_FALSE(std::filesystem::exists("B.TXT"));
  EXPECT_FALSE(std::filesystem::exists(".B.TXT.tmp"));
}

}  // namespace
}  // namespace con
