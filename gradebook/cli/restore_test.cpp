// tallowaybook backups and restore, run in-process on classes written by the fixture.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "console/file_lock.h"
#include "console/file_system_testing.h"
#include "console/temp_dir_testing.h"
#include "gradebook/classfiles/backups.h"
#include "gradebook/cli/cli_testing.h"

namespace gb::testing {
namespace {

constexpr std::time_t kChristmasEve = 1798136792;  // 2026-12-24 18:26:32 UTC

// The three files of class GRADE7 in the data folder, by extension.
std::map<std::string, std::string> class_files() {
  return class_file_bytes("GRADE7");
}

// Gives a test two backups and a class that differs from both: backup 1 holds `first` (the
// fixture's grades, 18:26:32), backup 2 holds `second` (one name, 19:26:32), and `now` is the
// class as it lies in the folder, held by no backup. Comparing class_files() with the three maps
// tells which state a command left behind.
class RestoreTest : public ::testing::Test {
 protected:
  RestoreTest() {
    // The listings show local time and the expected texts hold fixed times such as 18:26:32; tzset
    // makes the C library take up the new zone.
    setenv("TZ", "UTC", 1);
    tzset();
    fixture_class().write();
    first = class_files();
    // A backup holds the class as it lies in the folder at the call, so this has to run between
    // the write() of that state and the next write().
    back_up(BackupCause::kEraseGrades, 0);
    // The class as F10 leaves it, then a name typed into it.
    ClassFixture erased("GRADE7");
    erased.name(1, "ADAMS, ANN").write();
    second = class_files();
    back_up(BackupCause::kSortAndCompress, 3600);
    ClassFixture("GRADE7").name(1, "NOBODY").write();
    now = class_files();
  }
  // `later` counts seconds from kChristmasEve, so 3600 gives 19:26:32. The time is passed in
  // rather than taken from the clock, which lets the listings be compared as exact text.
  void back_up(BackupCause cause, int later) {
    back_up_class(con::system_file_system(), ".", "GRADE7", cause, kChristmasEve + later);
  }

  con::TempDir dir;
  std::map<std::string, std::string> first, second, now;
};

TEST_F(RestoreTest, BackupsListsTheNewestFirstWithItsTimeAndCommand) {
  // With the fixture's two this makes ten, numbered 3 to 10 here: 7200 seconds is two hours, so n
  // = 0 is 20:26:32 and n = 7 is 20:26:39. The tenth also shows that shorter numbers are padded to
  // the width of the longest.
  for (int n = 0; n < 8; ++n) back_up(BackupCause::kRestore, 7200 + n);
  const CommandRun run = run_tallowaybook({"backups", "grade7"}, con::system_file_system());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "10  2026-12-24 20:26:39  restore\n"
            " 9  2026-12-24 20:26:38  restore\n"
            " 8  2026-12-24 20:26:37  restore\n"
            " 7  2026-12-24 20:26:36  restore\n"
            " 6  2026-12-24 20:26:35  restore\n"
            " 5  2026-12-24 20:26:34  restore\n"
            " 4  2026-12-24 20:26:33  restore\n"
            " 3  2026-12-24 20:26:32  restore\n"
            " 2  2026-12-24 19:26:32  Sort and Compress (F4)\n"
            " 1  2026-12-24 18:26:32  Erase Grades (F10)\n");
  EXPECT_EQ(run.err, "");
}

// Without N the newest comes back; with N that one. Each restore keeps the class as it was,
// so a restore can itself be undone.
TEST_F(RestoreTest, PutsTheBackupBackByteForByteAndKeepsTheClassAsItWas) {
  // Without a number this takes backup 2, the newest, after saving `now` as backup 3.
  CommandRun run = run_tallowaybook({"restore", "GRADE7"}, con::system_file_system());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(class_files(), second);
  // The restore stamps its own backup with the current time, which the test cannot know
  // beforehand, so the expected text takes it from the newest entry of the listing.
  EXPECT_EQ(run.out,
            "class GRADE7: backup 2 (2026-12-24 19:26:32, before Sort and Compress (F4)) "
            "put back; the class as it was is backup 3 (" +
                list_backups(con::system_file_system(), ".", "GRADE7")[0].made +
                ", before restore)\n");
  run = run_tallowaybook({"restore", "GRADE7", "1"}, con::system_file_system());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(class_files(), first);
  // Backup 3 was made by the first restore and holds `now`. The restore of 1 in between saved
  // `second` as backup 4, so the number still means the same state.
  run = run_tallowaybook({"restore", "GRADE7", "3"}, con::system_file_system());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(class_files(), now);
}

// The oldest of ten is dropped by the backup the restore makes first; it is read before that.
TEST_F(RestoreTest, TheOldestOfTenComesBackThoughItsPlaceIsTaken) {
  for (int n = 0; n < 8; ++n) back_up(BackupCause::kRestore, 7200 + n);
  const CommandRun run = run_tallowaybook({"restore", "GRADE7", "1"}, con::system_file_system());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(class_files(), first);
  const std::vector<Backup> backups = list_backups(con::system_file_system(), ".", "GRADE7");
  // The restore's own backup is number 11 and number 1 has gone, which leaves 2 to 11.
  ASSERT_EQ(backups.size(), 10u);
  EXPECT_EQ(backups.back().number, 2);
}

// Status 1 answers a well-formed command that cannot be carried out on this folder, status 2 a
// command line that is itself wrong. After either, GRADE7 must hold the same bytes and still have
// two backups.
TEST_F(RestoreTest, RefusalsChangeNothing) {
  // A class that exists but was never backed up, to tell "has no backups" from "there is no
  // class".
  ClassFixture("PLAIN").write();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"backups", "nope"}, 1, "tallowaybook: there is no class NOPE in this folder\n"},
      {{"restore", "nope"}, 1, "tallowaybook: there is no class NOPE in this folder\n"},
      {{"restore", "plain"}, 1, "tallowaybook: class PLAIN has no backups\n"},
      {{"restore", "grade7", "9"},
       1,
       "tallowaybook: class GRADE7 has no backup 9 ('tallowaybook backups GRADE7' lists them)\n"},
      {{"restore", "grade7", "x"},
       2,
       "tallowaybook: 'x' is not a backup number: a whole number from 1, as 'tallowaybook "
       "backups' lists them\nTry 'tallowaybook --help'.\n"},
      {{"restore", "grade7", "0"}, 2, "tallowaybook: '0' is not a backup number"},
      {{"restore", "grade7", "1.5"}, 2, "tallowaybook: '1.5' is not a backup number"},
      {{"restore", "grade7", "-1"}, 2, "tallowaybook: "},
      {{"restore", "grade7", "1", "2"}, 2, "tallowaybook: restore takes a class name and"},
      {{"restore"}, 2, "tallowaybook: restore takes a class name and"},
      {{"backups"}, 2, "tallowaybook: backups takes one class name\n"},
      {{"backups", "grade7", "1"}, 2, "tallowaybook: backups takes one class name\n"},
      {{"restore", "grade-7"}, 2, "tallowaybook: 'grade-7' is not a class name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CommandRun run = run_tallowaybook(c.args, con::system_file_system());
    EXPECT_EQ(run.status, c.status);
    // Just the beginning is compared, as long as the case gives it, so a case may leave out the
    // rest of a long message. For "-1" that is no more than the program's name.
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(class_files(), now);
    EXPECT_EQ(list_backups(con::system_file_system(), ".", "GRADE7").size(), 2u);
  }
}

TEST_F(RestoreTest, AClassOpenInAWindowIsNotRestored) {
  const WindowHold window("GRADE7");
  // Without the lock in hand the restore would meet no open window and the checks below would mean
  // nothing, so the test stops here. `window` keeps its hold to the end of the test.
  ASSERT_EQ(window.outcome, con::FileLock::Outcome::kLocked);
  const CommandRun run = run_tallowaybook({"restore", "GRADE7"}, con::system_file_system());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "tallowaybook: class GRADE7 is open in a tallowaybook window: leave it there first\n");
  EXPECT_EQ(class_files(), now);
  // Still two: the refusal comes before the restore makes a backup of its own.
  EXPECT_EQ(list_backups(con::system_file_system(), ".", "GRADE7").size(), 2u);
}

// A restore that cannot write every file writes none: the class stays as it was (and as the
// backup the restore made first holds it).
TEST_F(RestoreTest, ADiskThatFillsLeavesTheClassAsItWas) {
  con::FaultFileSystem faults;
  // The names file's first write is the backup's; the second, the class's, fails.
  faults.fail(con::FaultFileSystem::Call::kWrite, ENOSPC, "GRADE7.nam", 1);
  const CommandRun run = run_tallowaybook({"restore", "GRADE7", "1"}, faults);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tallowaybook: class GRADE7: No space left on device; nothing was restored\n");
  EXPECT_EQ(class_files(), now);
  // Read through the real file system, since `faults` is there for the command alone. The third
  // backup is the one the restore made before it failed, and it stays.
  const std::vector<Backup> backups = list_backups(con::system_file_system(), ".", "GRADE7");
  ASSERT_EQ(backups.size(), 3u);
  EXPECT_EQ(backups[0].cause, BackupCause::kRestore);
}

// A backup that is not whole is not listed and not restored; what is wrong is named, and
// restore without N takes the newest whole one.
TEST_F(RestoreTest, OnlyAWholeBackupIsListedAndPutBack) {
  // The listing is newest first, so this is the folder of backup 2. The lambdas below spoil that
  // folder, and `problem` is the end of the message expected for it.
  const std::string newest = list_backups(con::system_file_system(), ".", "GRADE7")[0].folder;
  const struct {
    const char* what;
    std::function<void()> spoil;
    std::string problem;
  } cases[] = {
      {"a file missing", [&] { std::filesystem::remove(newest + "/GRADE7.mrk"); },
       newest + ": GRADE7.mrk missing"},
      {"a link",
       [&] {
         // The old file goes first because a link cannot be made over an existing name. The target
         // counts from the link's own folder, three levels below the data folder, so it leads to a
         // real GRADE7.grd: being a link is the one thing wrong with it.
         std::filesystem::remove(newest + "/GRADE7.nam");
         std::filesystem::create_symlink("../../../GRADE7.grd", newest + "/GRADE7.nam");
       },
       newest + "/GRADE7.nam is not a file but a link"},
      {"a folder",
       [&] {
         std::filesystem::remove(newest + "/GRADE7.nam");
         std::filesystem::create_directory(newest + "/GRADE7.nam");
       },
       newest + "/GRADE7.nam is not a file"},
      {"no page numbers", [&] { con::put_file(newest + "/GRADE7.grd", "0,0\r\n"); },
       newest + "/GRADE7.grd does not hold two page numbers"},
  };
  // A whole copy to start each case from. It lies beside the backups under a name ending in .kept,
  // and the check for "1  " below also shows that it is not listed.
  const std::string kept = newest + ".kept";
  std::filesystem::copy(newest, kept);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied first, because std::filesystem::copy without options fails on files that already
    // exist.
    std::filesystem::remove_all(newest);
    std::filesystem::copy(kept, newest);
    c.spoil();
    EXPECT_EQ(run_tallowaybook({"backups", "GRADE7"}, con::system_file_system()).out.substr(0, 3),
              "1  ")
        << "2 not listed";
    const CommandRun two = run_tallowaybook({"restore", "GRADE7", "2"}, con::system_file_system());
    EXPECT_EQ(two.status, 1);
    EXPECT_EQ(two.err,
              "tallowaybook: backup 2 of class GRADE7 cannot be restored: " + c.problem + "\n");
    EXPECT_EQ(class_files(), now);
    // With backup 2 spoiled the newest whole one is backup 1, which holds `first`.
    const CommandRun newest_whole =
        run_tallowaybook({"restore", "GRADE7"}, con::system_file_system());
    EXPECT_EQ(newest_whole.status, 0) << newest_whole.err;
    EXPECT_EQ(class_files(), first);
    // Sets the class back to `now` and removes the backup this restore made. Were number 3 left,
    // the next case's listing would begin with "3  " and a restore without N would take it instead
    // of 1.
    ClassFixture("GRADE7").name(1, "NOBODY").write();
    for (const Backup& b : list_backups(con::system_file_system(), ".", "GRADE7")) {
      if (b.number > 2) std::filesystem::remove_all(b.folder);
    }
  }
}

// Numbers past nine digits: the next backup is numbered on, listed, and restored from, and a
// second restore in the same second makes a backup of its own.
TEST_F(RestoreTest, BackupsAreNumberedOnPastNineDigits) {
  // Renames backup 2 to the largest number of nine digits, so that the next one needs ten.
  std::filesystem::rename(list_backups(con::system_file_system(), ".", "GRADE7")[0].folder,
                          "backups/GRADE7/999999999-20261224-192632-sort");
  for (int n = 0; n < 2; ++n) {
    // The first pass has to make 1000000000 and the second 1000000001; the text ends in n for that
    // reason. The passes follow at once, so their times are likely to be equal and the number has
    // to tell them apart.
    const CommandRun run = run_tallowaybook({"restore", "GRADE7", "1"}, con::system_file_system());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("the class as it was is backup 100000000" + std::to_string(n) + " ("),
              std::string::npos)
        << run.out;
  }
  const CommandRun listed = run_tallowaybook({"backups", "GRADE7"}, con::system_file_system());
  // Ten digits and two blanks make the 12 characters; the larger number comes first, so the order
  // is by value and not by text, where 1000000001 would sort before 999999999.
  EXPECT_EQ(listed.out.substr(0, 12), "1000000001  ") << listed.out;
  // This backup was made before the first pass changed the class, so it holds `now`; 1000000001
  // holds `first`.
  const CommandRun back =
      run_tallowaybook({"restore", "GRADE7", "1000000000"}, con::system_file_system());
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(class_files(), now);
}

// The oldest of ten backups, put back, is dropped only once it is in place: a restore that
// fails keeps it.
TEST_F(RestoreTest, TheOldestIsKeptWhenItsRestoreFails) {
  for (int n = 0; n < 8; ++n) back_up(BackupCause::kRestore, 7200 + n);
  con::FaultFileSystem faults;
  // No count of writes to let through is needed here: the restore's own backup is written without
  // meeting this name, as the eleventh backup below shows.
  faults.fail(con::FaultFileSystem::Call::kWrite, ENOSPC, ".GRADE7.nam.new");
  const CommandRun run = run_tallowaybook({"restore", "GRADE7", "1"}, faults);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tallowaybook: class GRADE7: No space left on device; nothing was restored\n");
  EXPECT_EQ(class_files(), now);
  const std::vector<Backup> backups = list_backups(con::system_file_system(), ".", "GRADE7");
  // Ten and the restore's own: the failed restore has dropped none, so for once there is one more
  // than ten.
  ASSERT_EQ(backups.size(), 11u);
  EXPECT_EQ(backups.back().number, 1);
  // Run again on the real file system, to show that backup 1 is not merely listed but still whole.
  EXPECT_EQ(run_tallowaybook({"restore", "GRADE7", "1"}, con::system_file_system()).status, 0);
  EXPECT_EQ(class_files(), first);
}

// A class whose files are gone comes back from its backups.
TEST_F(RestoreTest, AClassWhoseFilesAreGoneComesBack) {
  for (const char* ext : {".grd", ".nam", ".mrk"})
    std::filesystem::remove("GRADE7" + std::string(ext));
  // Unlike the unknown class NOPE, a class without files is still known by its backups.
  EXPECT_EQ(run_tallowaybook({"backups", "GRADE7"}, con::system_file_system()).status, 0);
  const CommandRun run = run_tallowaybook({"restore", "GRADE7"}, con::system_file_system());
  EXPECT_EQ(run.status, 0) << run.err;
  // The message ends at "put back": with no files in the folder there was no class to save, so no
  // backup is named.
  EXPECT_EQ(run.out,
            "class GRADE7: backup 2 (2026-12-24 19:26:32, before Sort and Compress (F4)) put "
            "back\n");
  EXPECT_EQ(class_files(), second);
}

}  // namespace
}  // namespace gb::testing
