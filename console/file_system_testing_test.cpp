#include "console/file_system_testing.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "console/error_of_testing.h"
#include "console/files.h"
#include "console/temp_dir_testing.h"

namespace con {
namespace {

// A text file written through `files` as one item line.
void write_text(Files& files, const std::string& name, const std::string& text) {
  files.open_output(name, 1);
  files.write_items(1, {text});
  files.close(1);
}

// What cannot be read reads as nothing, never as an exception: a folder (whose read fails as
// a /proc file's does when its process ends while it is read), or a missing file.
TEST(FileBytes, WhatCannotBeReadIsEmpty) {
  TempDir dir;
  put_file("A", "ab");
  EXPECT_EQ(file_bytes("A"), "ab");
  EXPECT_EQ(file_bytes(dir.path()), "");
  EXPECT_EQ(file_bytes("missing"), "");
}

TEST(FaultFileSystem, FreeBytesCutAWriteShortThenRefuseIt) {
  TempDir dir;
  FaultFileSystem fs;
  fs.set_free_bytes(10);
  const int fd = fs.open("A", O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fs.pwrite(fd, "12345678", 8, 0), 8);
  EXPECT_EQ(fs.pwrite(fd, "abcde", 5, 8), 2) << "what fits";
  errno = 0;
  EXPECT_EQ(fs.pwrite(fd, "x", 1, 10), -1);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(fs.pwrite(fd, "XY", 2, 0), 2) << "over old bytes: no room needed";
  EXPECT_EQ(fs.close(fd), 0);
  EXPECT_EQ(file_bytes("A"), "XY345678ab");
  EXPECT_EQ(fs.unlink("A"), 0);
  EXPECT_EQ(fs.free_bytes(), 10) << "the room comes back";
}

TEST(FaultFileSystem, FailuresByCallPathAndCount) {
  TempDir dir;
  FaultFileSystem fs;
  Files files(fs);
  fs.fail(FaultFileSystem::Call::kRename, EIO, "B.DAT");  // no rename: rewritten in place
  write_text(files, "A.DAT", "a");
  write_text(files, "B.DAT", "b");
  EXPECT_EQ(file_bytes("B.DAT"), "\"b\"\r\n");
  EXPECT_FALSE(std::filesystem::exists(".B.DAT.tmp"));
  fs.fail(FaultFileSystem::Call::kFsync, EIO, "", 1, 1);      // the second flush from now, once
  EXPECT_EQ(error_of([&] { files.sync_all(); }), kDeviceIO);  // A.DAT, B.DAT failing, "."
  write_text(files, "A.DAT", "a");
  EXPECT_EQ(error_of([&] { files.sync_all(); }), 0);
  fs.fail(FaultFileSystem::Call::kOpen, ENOENT, "C.DAT");
  EXPECT_EQ(error_of([&] { files.open_input("C.DAT", 1); }), kFileNotFound);
  fs.heal();
  fs.set_read_only(true);
  EXPECT_EQ(error_of([&] { files.open_output("A.DAT", 1); }), kPermissionDenied);
  EXPECT_EQ(error_of([&] { files.open_input("A.DAT", 1); }), 0);
  files.close_all();
}

// A file replaced through a temporary file has its new contents flushed before they replace
// the old (replace_contents), and sync_all flushes only its folder then; one rewritten in place
// (a link to a file) is flushed by sync_all with its folder.
TEST(FaultFileSystem, FlushesAreLoggedByPath) {
  TempDir dir;
  FaultFileSystem fs;
  Files files(fs);
  write_text(files, "A.DAT", "a");
  files.sync_all();
  EXPECT_EQ(fs.flushes(), (std::vector<std::string>{".A.DAT.tmp", "."}));
  fs.clear_flushes();
  put_file("T.DAT", "");
  std::filesystem::create_symlink("T.DAT", "L.DAT");
  write_text(files, "L.DAT", "l");
  files.sync_all();
  EXPECT_EQ(fs.flushes(), (std::vector<std::string>{"L.DAT", "."}));
  EXPECT_EQ(file_bytes("T.DAT"), "\"l\"\r\n");
}

// What a crash keeps: a file's bytes as last flushed, a folder's names as last flushed.
TEST(FaultFileSystem, CrashKeepsOnlyWhatWasFlushed) {
  const struct {
    const char* what;
    bool sync;  // Files::sync_all after the change
    const char* old_file;
    const char* new_file;
  } cases[] = {
      {"rewritten, not synced", false, "\"old\"\r\n", nullptr},
      {"rewritten and synced", true, "\"new\"\r\n", "\"new\"\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    put_file("OLD.DAT", "\"old\"\r\n");
    FaultFileSystem fs;
    {
      Files files(fs);
      write_text(files, "OLD.DAT", "new");
      write_text(files, "NEW.DAT", "new");
      files.open_fixed("REC.DAT", 2, 4);
      files.declare_fields(2, {4});
      files.set_field(2, 1, "rec");
      files.write_record(2, 1);
      files.close(2);
      if (c.sync) files.sync_all();
    }
    fs.crash();
    EXPECT_EQ(file_bytes("OLD.DAT"), c.old_file);
    EXPECT_EQ(std::filesystem::exists("NEW.DAT"), c.new_file != nullptr);
    if (c.new_file != nullptr) {
      EXPECT_EQ(file_bytes("NEW.DAT"), c.new_file);
    }
    EXPECT_EQ(std::filesystem::exists("REC.DAT"), c.sync);
    if (c.sync) {
      EXPECT_EQ(file_bytes("REC.DAT"), "rec ");
    }
    EXPECT_FALSE(std::filesystem::exists(".OLD.DAT.tmp"));
  }
}

TEST(FaultFileSystem, CrashGoesBackToTheFolderAsLastFlushed) {
  TempDir dir;
  put_file("GONE.DAT", "kept");
  FaultFileSystem fs;
  {
    Files files(fs);
    files.delete_file("GONE.DAT");
  }
  // DATA, flushed with its folder, then deleted; EMPTY, named in the folder flush but never
  // flushed itself; GONE.DAT, deleted before the folder flush.
  const int fd = fs.open("DATA", O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(fs.pwrite(fd, "abc", 3, 0), 3);
  ASSERT_EQ(fs.fsync(fd), 0);
  ASSERT_EQ(fs.close(fd), 0);
  const int empty = fs.open("EMPTY", O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(fs.pwrite(empty, "xyz", 3, 0), 3);
  ASSERT_EQ(fs.close(empty), 0);
  const int folder = fs.open(".", O_RDONLY, 0);
  ASSERT_EQ(fs.fsync(folder), 0);
  ASSERT_EQ(fs.close(folder), 0);
  ASSERT_EQ(fs.unlink("DATA"), 0);
  fs.crash();
  EXPECT_EQ(file_bytes("DATA"), "abc");
  EXPECT_TRUE(std::filesystem::exists("EMPTY"));
  EXPECT_EQ(file_bytes("EMPTY"), "");
  EXPECT_FALSE(std::filesystem::exists("GONE.DAT"));
}

// Opening a folder to flush it looks at the folder it stands in (for a test, /tmp itself); a
// crash there leaves every file that this file system did not change, whoever wrote it.
TEST(FaultFileSystem, CrashLeavesFilesItNeverChanged) {
  TempDir dir;
  put_file("OTHER.LOG", "before");
  std::filesystem::create_directory("data");
  FaultFileSystem fs;
  const int folder = fs.open("data", O_RDONLY, 0);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(fs.fsync(folder), 0);
  ASSERT_EQ(fs.close(folder), 0);
  const int fd = fs.open("MINE", O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(fs.pwrite(fd, "abc", 3, 0), 3);
  ASSERT_EQ(fs.close(fd), 0);
  put_file("OTHER.LOG", "after");
  put_file("LATE.LOG", "late");
  fs.crash();
  EXPECT_EQ(file_bytes("OTHER.LOG"), "after");
  EXPECT_EQ(file_bytes("LATE.LOG"), "late");
  EXPECT_FALSE(std::filesystem::exists("MINE")) << "never flushed";
}

}  // namespace
}  // namespace con
