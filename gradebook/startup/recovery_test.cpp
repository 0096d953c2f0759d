#include "gradebook/startup/recovery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "console/file_system_testing.h"
#include "console/must_run_testing.h"
#include "console/test_disk_testing.h"
#include "gradebook/gradebook_testing.h"
#include "gradebook/program_testing.h"

namespace gb {
namespace {

using con::file_bytes;
using con::kKeyDel;
using con::kKeyDown;
using con::kKeyEnter;
using con::kKeyLeft;
using con::kKeyTab;
using testing::row_span;
using testing::row_text;

void to_next_page(con::ScriptBackend& keys) {
  for (int i = 0; i < 10; ++i) keys.press(kKeyTab);
}

TEST(Recovery, HeaderWithOneValueEndsWithInputPastEnd) {
  con::TempDir dir;
  con::HeadlessConsole h{con::system_file_system()};
  con::put_file("ABC.grd", "1\r\n");
  testing::open_class_keys(h.keys, "abc");
  EXPECT_EQ(testing::run(h), 1);
  EXPECT_EQ(h.screen.text_since_clear(), "Input Past End     Program Terminanted\n");
  EXPECT_FALSE(std::filesystem::exists("ABC.nam"));
  EXPECT_FALSE(std::filesystem::exists("ABC.mrk"));
}

TEST(Recovery, HeaderWithoutValidPagesEndsAndTouchesNoFile) {
  for (const char* header : {"0,0\r\n", "1,501\r\n", "501,1\r\n", "abc,def\r\n", "2,-3\r\n",
                             "40000,1\r\n", "1e300,1\r\n"}) {
    SCOPED_TRACE(header);
    con::TempDir dir;
    con::HeadlessConsole h{con::system_file_system()};
    con::put_file("ABC.grd", header);
    testing::open_class_keys(h.keys, "abc");
    EXPECT_EQ(testing::run(h), 1);
    EXPECT_EQ(h.screen.text_since_clear(),
              "ABC.grd holds no valid page numbers (1 to 500)\nProgram Terminated\n");
    EXPECT_EQ(file_bytes("ABC.grd"), header);
    EXPECT_FALSE(std::filesystem::exists("ABC.nam"));
    EXPECT_FALSE(std::filesystem::exists("ABC.mrk"));
  }
}

TEST(Recovery, ANameThatIsAFolderIsAnImproperFileName) {
  con::TempDir dir;
  con::HeadlessConsole h{con::system_file_system()};
  con::put_file("ABC.grd", "1,1\r\n");
  std::filesystem::create_directory("ABC.nam");
  testing::open_class_keys(h.keys, "abc");
  EXPECT_EQ(testing::run(h), 1);
  EXPECT_EQ(h.screen.text_since_clear(), "IMPROPER FILE NAME     Program Terminated 75\n");
}

TEST(Recovery, MissingDataFolderKeepsOfferingAndEndsCleanly) {
  con::TempDir dir;
  ASSERT_EQ(::rmdir(dir.path().c_str()), 0);
  con::HeadlessConsole h{con::system_file_system()};
  h.keys.press(kKeyEnter).then([&] { EXPECT_EQ(row_span(h, 8, 1, 21), "No Files on Data Disk"); });
  h.keys.type("abc").press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 8, 15, 66), "╔════════════════════ SCREEN #3 ═══════════════════╗");
  });
  // Creating the class fails the same way: the offer comes again.
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 8, 15, 66), "╔════════════════════ SCREEN #3 ═══════════════════╗");
    EXPECT_EQ(row_span(h, 25, 1, 68), std::string(68, ' '));
  });
  h.keys.press(kKeyDown).press(kKeyEnter).then(
      [&] { EXPECT_EQ(row_text(h, 1), std::string(34, ' ') + "SCREEN #2"); });
  h.keys.press(kKeyDel).press(kKeyDel).press(kKeyDel).press(kKeyEnter).press(kKeyEnter);
  EXPECT_EQ(testing::run(h), 0);
  EXPECT_EQ(h.screen.text_since_clear(), "Tallowaybook Terminated\n");
}

TEST(Recovery, InterruptOnTheSheetSavesThePageWithTheFieldBeingEdited) {
  con::TempDir dir;
  con::HeadlessConsole h{con::system_file_system()};
  testing::create_class_keys(h.keys, "abc");
  h.keys.press(kKeyLeft).type("smi").interrupt();
  EXPECT_THROW(testing::run(h), con::Interrupted);  // on to 128 + the signal, once saved
  EXPECT_EQ(h.screen.text_since_clear(), "Tallowaybook Terminated\n");
  EXPECT_EQ(file_bytes("ABC.grd"), "1,1\r\n");
  EXPECT_EQ(file_bytes("ABC.nam").substr(0, 20),
            std::string("SMI") + std::string(15, ' ') + '\0' + '\0');
  EXPECT_EQ(file_bytes("ABC.nam").size(), 1800u);
  EXPECT_EQ(file_bytes("ABC.mrk").size(), 5250u);
}

TEST(Recovery, InterruptBeforeAClassIsOpenJustEnds) {
  con::TempDir dir;
  con::HeadlessConsole h{con::system_file_system()};
  h.keys.press(kKeyEnter).type("ab").interrupt();
  EXPECT_THROW(testing::run(h), con::Interrupted);  // on to 128 + the signal, once saved
  EXPECT_EQ(h.screen.text_since_clear(), "Tallowaybook Terminated\n");
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

// The marks file vanishes while the class is open: the erase finds no file, SCREEN #3 offers
// to create the class, "Abort " leads to SCREEN #2. A name typed there and an interrupt then
// must not write the sheet of the class left behind into the files of the new name.
TEST(Recovery, InterruptOnClassSelectionWritesNoClass) {
  con::TempDir dir;
  con::HeadlessConsole h{con::system_file_system()};
  testing::create_class_keys(h.keys, "abc");
  h.keys.type("85").then([&] { std::filesystem::remove("ABC.mrk"); });
  h.keys.press(kCmdErase).press(kKeyDown).press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 8, 15, 66), "╔════════════════════ SCREEN #3 ═══════════════════╗");
  });
  h.keys.press(kKeyDown).press(kKeyEnter).then(
      [&] { EXPECT_EQ(row_text(h, 1), std::string(34, ' ') + "SCREEN #2"); });
  h.keys.press(kKeyDel).press(kKeyDel).press(kKeyDel).type("xyz").interrupt();
  EXPECT_THROW(testing::run(h), con::Interrupted);  // on to 128 + the signal, once saved
  EXPECT_EQ(h.screen.text_since_clear(), "Tallowaybook Terminated\n");
  EXPECT_FALSE(std::filesystem::exists("XYZ.grd"));
  EXPECT_FALSE(std::filesystem::exists("XYZ.nam"));
  EXPECT_FALSE(std::filesystem::exists("XYZ.mrk"));
}

// A disk that is not ready while the header or the names of a class are read: after the box
// and "OK " the opening is repeated whole (the header too, so the class opens at its page).
TEST(Recovery, DiskNotReadyWhileAClassIsOpenedRepeatsTheOpening) {
  for (const char* failing : {"ABC.grd", "ABC.nam"}) {
    SCOPED_TRACE(failing);
    con::TempDir dir;
    con::FaultFileSystem fs;
    con::HeadlessConsole h(fs);
    if (std::string(failing) != "ABC.grd") con::put_file("ABC.grd", "3,3\r\n");
    fs.fail(con::FaultFileSystem::Call::kOpen, ENOMEDIUM, failing);
    testing::open_class_keys(h.keys, "abc");
    h.keys.then([&] {
      EXPECT_EQ(row_span(h, 10, 26, 55), "╔═══ Disk drive not ready ═══╗");
      fs.heal();  // the disk is ready again
      con::put_file("ABC.grd", "3,3\r\n");
    });
    h.keys.press(kKeyEnter).then([&] { EXPECT_EQ(row_span(h, 25, 1, 10), "Page 3 - 1"); });
    testing::exit_keys(h.keys);
    EXPECT_EQ(testing::run(h), 0);
    EXPECT_EQ(h.screen.text_since_clear(), "Tallowaybook Terminated\n");
    EXPECT_EQ(file_bytes("ABC.grd"), "3,3\r\n");
    EXPECT_EQ(file_bytes("ABC.nam").size(), 1800u);
  }
}

// On a small tmpfs (as root) and on the fault file system alike.
struct DiskTest : ::testing::TestWithParam<con::TestDisk::Kind> {
  con::TestDisk disk{GetParam(), 64 * 1024};
  con::HeadlessConsole h{disk.file_system()};
  void SetUp() override { TK_SKIP_UNLESS(disk.ready(), disk.why()); }
};

INSTANTIATE_TEST_SUITE_P(, DiskTest,
                         ::testing::Values(con::TestDisk::Kind::kTmpfs,
                                           con::TestDisk::Kind::kFaultFileSystem),
                         [](const auto& kind) { return con::TestDisk::name(kind.param); });

TEST_P(DiskTest, WriteProtectedDiskDuringAPageChangeRepeatsTheSave) {
  testing::create_class_keys(h.keys, "abc");
  h.keys.type("85").then([&] { disk.set_read_only(true); });
  to_next_page(h.keys);
  h.keys.then([&] {
    EXPECT_EQ(row_span(h, 10, 26, 55), "╔═══ Disk write protected ═══╗");
    disk.set_read_only(false);
  });
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 25, 1, 10), "Page 2 - 1");
    EXPECT_EQ(file_bytes("ABC.grd"), "1,1\r\n");
    EXPECT_EQ(file_bytes("ABC.mrk").substr(5, 5), "85   ");
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
}

TEST_P(DiskTest, WriteProtectedDiskWhileCreatingAClassRepeatsTheLoad) {
  h.keys.then([&] { disk.set_read_only(true); });
  testing::create_class_keys(h.keys, "abc");
  h.keys.then([&] { EXPECT_EQ(row_span(h, 10, 26, 55), "╔═══ Disk write protected ═══╗"); });
  // Still protected: the load fails again and the box comes back.
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 10, 26, 55), "╔═══ Disk write protected ═══╗");
    disk.set_read_only(false);
  });
  h.keys.press(kKeyEnter).then([&] { EXPECT_EQ(row_span(h, 25, 1, 10), "Page 1 - 1"); });
  testing::exit_keys(h.keys);
  EXPECT_EQ(testing::run(h), 0);
  EXPECT_EQ(file_bytes("ABC.grd"), "1,1\r\n");
  EXPECT_EQ(file_bytes("ABC.mrk").size(), 5250u);
}

const char* const kDiskFullTop = "╔═════════════ Disk is Full! ════════════╗";

// A disk that fills while page 1 is saved for the first time: the header stays at page 1
// (never 0), and the class can be opened again.
TEST_P(DiskTest, DiskFullOnPageOneKeepsAValidHeader) {
  testing::create_class_keys(h.keys, "abc");
  h.keys.type("85").then([&] { disk.fill(4096); });
  to_next_page(h.keys);
  h.keys.then([&] {
    EXPECT_EQ(row_span(h, 6, 20, 61), kDiskFullTop);
    disk.remove_filler();
  });
  h.keys.press(kKeyDown).press(kKeyEnter).then([&] {
    EXPECT_EQ(file_bytes("ABC.grd"), "1,1\r\n");
    EXPECT_EQ(row_text(h, 1), std::string(34, ' ') + "SCREEN #2");
    EXPECT_EQ(row_span(h, 6, 36, 43), "ABC     ");
  });
  h.keys.press(kKeyEnter).then([&] { EXPECT_EQ(row_span(h, 25, 1, 10), "Page 1 - 1"); });
  testing::exit_keys(h.keys);
  EXPECT_EQ(testing::run(h), 0);
  EXPECT_EQ(file_bytes("ABC.grd"), "1,1\r\n");
}

// A disk that fills while page 4 is saved for the first time: the header drops page 4.
TEST_P(DiskTest, DiskFullOnANewPageDropsIt) {
  testing::create_class_keys(h.keys, "abc");
  for (int page = 1; page <= 3; ++page) to_next_page(h.keys);
  h.keys.then([&] {
    EXPECT_EQ(row_span(h, 25, 1, 10), "Page 4 - 1");
    disk.fill(4096);
  });
  to_next_page(h.keys);
  h.keys.then([&] {
    EXPECT_EQ(row_span(h, 6, 20, 61), kDiskFullTop);
    disk.remove_filler();
  });
  h.keys.press(kKeyEnter);
  EXPECT_EQ(testing::run(h), 0);
  EXPECT_EQ(h.screen.text_since_clear(), "Tallowaybook Terminated\n");
  EXPECT_EQ(file_bytes("ABC.grd"), "3,3\r\n");
}

// A class created on a disk without room: the disk-full box, and no empty header left behind
// for SCREEN #2 to list (opened, it would end the program with "Input Past End"). Once there
// is room, the class is created as usual.
TEST_P(DiskTest, AClassCreatedOnAFullDiskLeavesNoHeader) {
  disk.fill(0);
  testing::create_class_keys(h.keys, "abc");
  h.keys.then([&] { EXPECT_EQ(row_span(h, 6, 20, 61), kDiskFullTop); });
  h.keys.press(kKeyDown).press(kKeyEnter).then([&] {  // "Load another file"
    EXPECT_EQ(row_text(h, 1), std::string(34, ' ') + "SCREEN #2");
    EXPECT_EQ(row_span(h, 8, 1, 21), "No Files on Data Disk");
    EXPECT_FALSE(std::filesystem::exists("ABC.grd"));
    disk.remove_filler();
  });
  h.keys.type("abc").press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 8, 15, 66), "╔════════════════════ SCREEN #3 ═══════════════════╗");
  });
  h.keys.press(kKeyEnter).then([&] { EXPECT_EQ(row_span(h, 25, 1, 10), "Page 1 - 1"); });
  testing::exit_keys(h.keys);
  EXPECT_EQ(testing::run(h), 0);
  EXPECT_EQ(file_bytes("ABC.grd"), "1,1\r\n");
}

}  // namespace
}  // namespace gb
