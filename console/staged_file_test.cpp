#include "console/staged_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

// What is not a regular file has no contents to put in place: a device or a pipe, or a link
// to one (a command's -o /dev/stdout), is written into; a link to a file keeps pointing at
// the file, which is replaced. Nothing here is ever replaced by a file of its own.
TEST(WholeFile, DevicesPipesAndLinksAreWrittenThroughNotReplaced) {
  namespace fs = std::filesystem;
  TempDir dir;
  FaultFileSystem files;
  put_file("real.csv", "old");
  fs::create_symlink("real.csv", "link.csv");
  write_whole_file(files, "link.csv", "new");
  EXPECT_TRUE(fs::is_symlink("link.csv"));
  EXPECT_EQ(file_bytes("real.csv"), "new");

  ASSERT_TRUE(fs::is_character_file("/dev/null")) << "the machine has no /dev/null";
  fs::create_symlink("/dev/null", "null");
  write_whole_file(files, "null", "gone");
  EXPECT_TRUE(fs::is_symlink("null"));

  ASSERT_TRUE(fs::is_character_file("/dev/full")) << "the machine has no /dev/full";
  fs::create_symlink("/dev/full", "full");
  EXPECT_EQ(error_of([&] { write_whole_file(files, "full", "no room"); }), kDiskFull);
  EXPECT_TRUE(fs::is_symlink("full"));

  // The pipe's reader is there first, so that the write neither waits nor fills the pipe.
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  write_whole_file(files, "pipe", "through the pipe");
  char buffer[64];
  const ssize_t n = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), "through the pipe");
  EXPECT_TRUE(fs::is_fifo("pipe"));

  // No temporary file is left beside them.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"full", "link.csv", "null", "pipe", "real.csv"}));
}

}  // namespace
}  // namespace con
