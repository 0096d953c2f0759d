#include "gradebook/classfiles/class_commit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "console/file_system_testing.h"
#include "console/temp_dir_testing.h"
#include "gradebook/class_fixture_testing.h"
#include "gradebook/classfiles/backups.h"

namespace gb {
namespace {

using Call = con::FaultFileSystem::Call;
using Files = std::map<std::string, std::string>;

// Every file of the folder but the lock files, with its bytes.
Files folder_files() {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && !name.ends_with(".lock")) files[name] = con::file_bytes(name);
  }
  return files;
}

// The class as it was (the fixture, or nothing) and the image a change makes of it.
struct Change {
  const char* what;
  bool class_there;
};

ClassImage new_image() {
  ClassImage image;
  image.page_count = 2;
  image.current_page = 2;
  image.set_name(1, "ZED");
  image.set_field(record_of(2, 1), grade_field(1), "99");
  return image;
}

void write_old_class() {
  testing::ClassFixture old("ABC", 3, 1);
  old.name(1, "ALICE").name(2, "BOB").grade(1, 1, 1, "70").grade(3, 2, 2, "80");
  old.write();
}

// The new class's files, as the commit leaves them.
Files new_files() {
  con::TempDir elsewhere;
  commit_class_image(con::system_file_system(), ".", "ABC", new_image(), ChangeKind::kImport);
  return folder_files();
}

// A commit killed at each of its changes in turn (every write, rename, flush and lock), with
// and without a power cut after it, then taken up by the next command: the class is the old
// one or the new one, whole, and nothing of the change is left.
TEST(ClassCommit, KilledAnywhereTheClassIsTheOldOrTheNew) {
  const Files made = new_files();
  for (const Change change : {Change{"a new class", false}, Change{"a class there", true}}) {
    for (const bool power_cut : {false, true}) {
      bool ran_through = false;
      for (long k = 1; !ran_through; ++k) {
        SCOPED_TRACE(std::string(change.what) + (power_cut ? ", power cut" : "") + ", kill " +
                     std::to_string(k));
        con::TempDir dir;
        if (change.class_there) write_old_class();
        const Files old = folder_files();
        {
          con::FaultFileSystem faults;
          faults.kill_at(k);
          try {
            commit_class_image(faults, ".", "ABC", new_image(), ChangeKind::kRestore);
          } catch (const con::RuntimeError&) {
          }
          ran_through = !faults.killed();
          if (power_cut) faults.crash();
        }
        const Recovered recovered = recover_class(con::system_file_system(), ".", "ABC");
        const Files now = folder_files();
        EXPECT_TRUE(now == old || now == made) << ::testing::PrintToString(now);
        if (recovered == Recovered::kRestoreFinished || ran_through) {
          EXPECT_EQ(now, made) << "finished, or run through";
        }
        EXPECT_FALSE(change_pending(con::system_file_system(), ".", "ABC"));
      }
    }
  }
}

// A single call that fails: before the commit nothing changed and the new files are gone;
// after it (CommitUnfinished) the class becomes the new one when it is next taken.
TEST(ClassCommit, AFailedCallIsToldAsWhatItLeft) {
  const Files made = new_files();
  for (const Call call : {Call::kWrite, Call::kFsync, Call::kRename, Call::kUnlink, Call::kOpen}) {
    bool ran_through = false;
    for (int pass = 0; !ran_through; ++pass) {
      SCOPED_TRACE("call " + std::to_string(static_cast<int>(call)) + ", after " +
                   std::to_string(pass));
      con::TempDir dir;
      write_old_class();
      const Files old = folder_files();
      con::FaultFileSystem faults;
      faults.fail(call, EIO, "", pass, 1);
      bool unfinished = false;
      try {
        commit_class_image(faults, ".", "ABC", new_image(), ChangeKind::kImport);
        ran_through = true;
      } catch (const CommitUnfinished&) {
        unfinished = true;
      } catch (const con::RuntimeError&) {
        EXPECT_EQ(folder_files(), old) << "nothing was written";
      }
      if (ran_through || unfinished) {
        // A flush that fails at the very end leaves nothing to finish but what the disk holds.
        const Recovered r = recover_class(con::system_file_system(), ".", "ABC");
        EXPECT_TRUE(r == Recovered::kNothing || (unfinished && r == Recovered::kImportFinished));
        EXPECT_EQ(folder_files(), made);
      }
      if (pass > 40) FAIL() << "never ran through";
    }
  }
}

// A sort cut short is undone from the backup its record names; a record this program did
// not write, or that names anything but a backup of the class, is refused, and nothing moves.
TEST(ClassCommit, ASortCutShortIsUndoneFromItsBackup) {
  con::TempDir dir;
  con::FileSystem& fs = con::system_file_system();
  write_old_class();
  const Files old = folder_files();
  const Backup backup = back_up_class(fs, ".", "ABC", BackupCause::kSortAndCompress, 0);
  begin_sort(fs, ".", "ABC", backup.folder);
  testing::ClassFixture("ABC", 3, 1).name(1, "BOB").grade(1, 1, 1, "80").write(1);  // half done
  EXPECT_TRUE(change_pending(fs, ".", "ABC"));
  EXPECT_EQ(recover_class(fs, ".", "ABC"), Recovered::kSortUndone);
  EXPECT_EQ(folder_files(), old);

  const Files now = folder_files();
  for (const char* record : {"\"sort\",\"backups/ABC/..\"\r\n", "\"sort\",\"/etc\"\r\n",
                             "\"change\",\"import\",\".X.new\",\"/etc/passwd\"\r\n",
                             "\"change\",\"import\",\".ABC.grd.new\"\r\n", "garbage\r\n", ""}) {
    SCOPED_TRACE(record);
    con::put_file(".ABC.commit", record);
    EXPECT_THROW(recover_class(fs, ".", "ABC"), BadRecord);
    std::filesystem::remove(".ABC.commit");
    EXPECT_EQ(folder_files(), now);
  }
  begin_sort(fs, ".", "ABC", "backups/ABC/0099-20261224-182632-sort");
  try {
    recover_class(fs, ".", "ABC");
    ADD_FAILURE() << "a missing backup undid the sort";
  } catch (const BadRecord& e) {
    EXPECT_EQ(std::string(e.what()),
              "Sort and Compress (F4) was cut short and cannot be undone: "
              "backups/ABC/0099-20261224-182632-sort: ABC.grd, ABC.nam, ABC.mrk missing");
  }
}

}  // namespace
}  // namespace gb
