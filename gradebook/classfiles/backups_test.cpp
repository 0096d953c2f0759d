#include "gradebook/classfiles/backups.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "console/file_system_testing.h"
#include "console/headless_testing.h"
#include "gradebook/class_fixture_testing.h"
#include "gradebook/gradebook_testing.h"
#include "gradebook/program_testing.h"

namespace gb {
namespace {

using con::file_bytes;
using con::kKeyEnter;
using Call = con::FaultFileSystem::Call;
using testing::ClassFixture;

constexpr std::time_t kChristmasEve = 1798136792;  // 2026-12-24 18:26:32 UTC

struct BackupsTest : ::testing::Test {
  BackupsTest() {
    setenv("TZ", "UTC", 1);
    tzset();
    ClassFixture cls("ABC", 2, 2);
    cls.name(1, "SMITH").name(2, "JONES").column(2, 3, "9/12", "2", "QUIZ").grade(2, 3, 1, "85");
    cls.write();
  }
  // The three files of class ABC in `folder`, by extension.
  static std::map<std::string, std::string> class_files(const std::string& folder = ".") {
    return testing::class_file_bytes("ABC", folder);
  }
  // Every name in the class's backup folder, hidden ones included.
  static std::set<std::string> backup_folder_names() {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("backups/ABC")) {
      names.insert(e.path().filename().string());
    }
    return names;
  }

  con::TempDir dir;
  con::FileSystem& fs = con::system_file_system();
};

TEST_F(BackupsTest, KeepsTheThreeFilesByteForByteAndListsTheNewestFirst) {
  const auto before = class_files();
  back_up_class(fs, ".", "ABC", BackupCause::kEraseGrades, kChristmasEve);
  back_up_class(fs, ".", "ABC", BackupCause::kSortAndCompress, kChristmasEve + 61);
  const std::vector<Backup> backups = list_backups(fs, ".", "ABC");
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_EQ(backups[0].number, 2);
  EXPECT_EQ(backups[0].made, "2026-12-24 18:27:33");
  EXPECT_EQ(backups[0].cause, BackupCause::kSortAndCompress);
  EXPECT_EQ(backups[1].number, 1);
  EXPECT_EQ(backups[1].made, "2026-12-24 18:26:32");
  EXPECT_EQ(backups[1].cause, BackupCause::kEraseGrades);
  EXPECT_EQ(backups[1].folder, "backups/ABC/0001-20261224-182632-erase");
  EXPECT_EQ(class_files(backups[0].folder), before);
  EXPECT_EQ(class_files(backups[1].folder), before);
  const ClassImage image = read_backup(fs, "ABC", backups[1]);
  EXPECT_EQ(image.page_count, 2);
  EXPECT_EQ(image.name(2).substr(0, 5), "JONES");
  EXPECT_EQ(image.field(record_of(2, 3), grade_field(1)), "85   ");
}

TEST_F(BackupsTest, TheEleventhDropsTheOldest) {
  for (int n = 1; n <= 11; ++n) {
    back_up_class(fs, ".", "ABC", BackupCause::kRestore, kChristmasEve + n);
  }
  const std::vector<Backup> backups = list_backups(fs, ".", "ABC");
  ASSERT_EQ(backups.size(), 10u);
  EXPECT_EQ(backups.front().number, 11);
  EXPECT_EQ(backups.back().number, 2);
  EXPECT_EQ(backup_folder_names().size(), 10u) << "the oldest is gone, nothing hidden is left";
  EXPECT_FALSE(std::filesystem::exists("backups/ABC/0001-20261224-182633-restore"));
}

// Other names in the folder are not backups; a hidden folder that a backup cut short left
// behind is removed by the next one, which counts on from the newest.
TEST_F(BackupsTest, PassesOverWhatIsNotABackupAndTidiesLeftovers) {
  std::filesystem::create_directories("backups/ABC/.0009-20261224-100000-sort.tmp");
  std::filesystem::create_directories("backups/ABC/0007-20261224-100000-sort");
  for (const char* other : {"notes", "0008-2026-100000-sort", "0008-20261224-100000-print"}) {
    std::filesystem::create_directories(std::string("backups/ABC/") + other);
  }
  std::ofstream("backups/ABC/0006-20261224-100000-erase") << "a file";
  EXPECT_EQ(list_backups(fs, ".", "ABC").size(), 1u);
  const Backup made = back_up_class(fs, ".", "ABC", BackupCause::kEraseGrades, kChristmasEve);
  EXPECT_EQ(made.number, 8);
  EXPECT_EQ(backup_folder_names().count(".0009-20261224-100000-sort.tmp"), 0u);
  EXPECT_EQ(list_backups(fs, ".", "ABC").size(), 2u);
  EXPECT_TRUE(list_backups(fs, ".", "XYZ").empty()) << "a class without backups";
}

// A backup that cannot be written in full (a disk that fills, a folder that cannot be
// renamed) raises its error and leaves the backups as they were: none half made, none hidden.
TEST_F(BackupsTest, OneThatFailsLeavesTheBackupsAsTheyWere) {
  con::FaultFileSystem faults;
  back_up_class(faults, ".", "ABC", BackupCause::kEraseGrades, kChristmasEve);
  const std::set<std::string> names = backup_folder_names();
  struct Case {
    const char* what;
    std::function<void()> fault;
    int error;
  };
  const std::vector<Case> cases = {
      {"a full disk", [&] { faults.set_free_bytes(1000); }, con::kDiskFull},
      {"a failed rename (of the folder into place)",
       [&] { faults.fail(Call::kRename, EIO, "backups/"); }, con::kDeviceIO},
      {"a folder that cannot be made", [&] { faults.fail(Call::kMkdir, EACCES); },
       con::kPermissionDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.fault();
    try {
      back_up_class(faults, ".", "ABC", BackupCause::kSortAndCompress, kChristmasEve + 1);
      ADD_FAILURE() << "no error";
    } catch (const con::RuntimeError& e) {
      EXPECT_EQ(e.number(), c.error);
    }
    faults.heal();
    EXPECT_EQ(backup_folder_names(), names);
  }
}

// The grade sheet's two commands that rewrite the class: each keeps the class first, with the
// page on the screen as the sheet holds it; an Abort keeps nothing.
struct SheetBackupsTest : BackupsTest {
  con::HeadlessConsole h{con::system_file_system()};
};

TEST_F(SheetBackupsTest, EraseGradesKeepsTheClassAsSaved) {
  const auto before = class_files();
  testing::open_class_keys(h.keys, "abc");
  h.keys.press(con::kKeyF10).press(kKeyEnter);                       // Abort
  h.keys.press(con::kKeyF10).press(con::kKeyDown).press(kKeyEnter);  // Delete Grades
  testing::exit_keys(h.keys);
  EXPECT_EQ(testing::run(h), 0);
  const std::vector<Backup> backups = list_backups(fs, ".", "ABC");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].cause, BackupCause::kEraseGrades);
  EXPECT_EQ(class_files(backups[0].folder), before);
  EXPECT_NE(file_bytes("ABC.mrk"), before.at(".mrk")) << "the grades were erased";
}

// F10 does not save the page on the screen before it erases; its backup holds it all the same,
// a name and a grade typed and not saved yet, on a page that was never saved before.
TEST_F(SheetBackupsTest, EraseGradesKeepsWhatWasTypedAndNotSaved) {
  testing::open_class_keys(h.keys, "abc");
  for (int i = 0; i < 10; ++i) h.keys.press(con::kKeyTab);          // page 3, new
  h.keys.press(con::kKeyDown).type("4\r").type("\r").type("77\r");  // weight, student 1
  h.keys.press(con::kKeyLeft).press(con::kKeyDown).type("lee\r");   // student 2's name
  h.keys.press(con::kKeyF10).press(con::kKeyDown).press(kKeyEnter);
  testing::exit_keys(h.keys);
  EXPECT_EQ(testing::run(h), 0);
  const std::vector<Backup> backups = list_backups(fs, ".", "ABC");
  ASSERT_EQ(backups.size(), 1u);
  const ClassImage kept = read_backup(fs, "ABC", backups[0]);
  EXPECT_EQ(kept.page_count, 3);
  EXPECT_EQ(kept.current_page, 3);
  EXPECT_EQ(kept.name(2), testing::padded("LEEES")) << "typed over JONES";
  EXPECT_EQ(kept.field(record_of(3, 1), kWeightField), "4    ");
  EXPECT_EQ(kept.field(record_of(3, 1), grade_field(1)), "77   ");
  EXPECT_EQ(kept.field(record_of(2, 3), grade_field(1)), "85   ") << "the pages saved before";
  EXPECT_EQ(kept.records(), 30);
  EXPECT_EQ(file_bytes("ABC.nam").substr(18, 18), testing::padded("JONES"))
      << "F10 itself keeps the names as last saved";
}

TEST_F(SheetBackupsTest, SortAndCompressKeepsThePageOnScreenToo) {
  testing::open_class_keys(h.keys, "abc");
  // The name of student 3 typed on the sheet, not saved before F4.
  h.keys.press(con::kKeyLeft).press(con::kKeyDown).press(con::kKeyDown).type("adams\r");
  h.keys.press(con::kKeyF4).press(kKeyEnter);
  testing::exit_keys(h.keys);
  EXPECT_EQ(testing::run(h), 0);
  const std::vector<Backup> backups = list_backups(fs, ".", "ABC");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].cause, BackupCause::kSortAndCompress);
  const ClassImage kept = read_backup(fs, "ABC", backups[0]);
  EXPECT_EQ(kept.name(1), testing::padded("SMITH"));
  EXPECT_EQ(kept.name(3), testing::padded("ADAMS"));
  EXPECT_EQ(kept.field(record_of(2, 3), grade_field(1)), "85   ");
  EXPECT_EQ(file_bytes("ABC.nam").substr(0, 18), testing::padded("ADAMS")) << "then sorted";
}

// A backup that cannot be made is a disk error of the command: the program's own box for it,
// and the grades are not erased.
TEST_F(BackupsTest, EraseGradesWithoutRoomForTheBackupErasesNothing) {
  con::FaultFileSystem faults;
  con::HeadlessConsole h(faults);
  const auto before = class_files();
  testing::open_class_keys(h.keys, "abc");
  h.keys.press(con::kKeyF10).press(con::kKeyDown).then([&] {
    faults.fail(Call::kWrite, ENOSPC, "backups/");
  });
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(testing::row_span(h, 6, 20, 61), "╔═════════════ Disk is Full! ════════════╗");
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  EXPECT_EQ(class_files(), before);
  EXPECT_TRUE(list_backups(fs, ".", "ABC").empty());
}

}  // namespace
}  // namespace gb
