// Every command that rewrites a class, killed at each of its changes in turn (every write,
// rename, flush, deletion and lock, k = 1, 2, ... until it runs through), with the disk as the
// system holds it and after a power cut on top, or with that one call failing: the next
// window to open the class finds it whole, the old class or the new, never a mixture;
// `backups` lists only whole backups, and each one reads back as restore reads it. The commands run
// over the fault file system: the verbs in-process, Sort and Compress (F4) and Erase Grades (F10)
// in the gradebook headless.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/file_system_testing.h"
#include "console/headless_testing.h"
#include "console/keys.h"
#include "console/temp_dir_testing.h"
#include "gradebook/class_fixture_testing.h"
#include "gradebook/classfiles/backups.h"
#include "gradebook/cli/command_line.h"
#include "gradebook/program_testing.h"

namespace faults {
namespace {

using Files = std::map<std::string, std::string>;

// The class's files (ABC.grd, ABC.nam, ABC.mrk, in any case) with their bytes.
Files class_files() {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.size() == 7 && name.compare(0, 4, "ABC.") == 0) {
      files[name] = con::file_bytes(name);
    }
  }
  return files;
}

// Names out of order on three pages, a grade beside each, and empty slots between them.
void write_class() {
  gb::testing::ClassFixture c("ABC", 3, 2);
  c.name(1, "ZED").name(3, "ADAMS").name(22, "MILLER").name(40, "BROWN");
  c.column(1, 1, "09/01", "1", "QUIZ").column(3, 2, "10/01", "2", "TEST");
  c.grade(1, 1, 1, "91").grade(1, 1, 3, "72").grade(3, 2, 22, "65").grade(3, 2, 40, "88");
  c.write();
}

// The gradebook on `fs`, from Screen #1 to the sheet of class ABC, then `keys`.
void in_window(con::FileSystem& fs, const std::vector<std::string>& keys) {
  con::HeadlessConsole h(fs);
  h.keys.press(con::kKeyEnter).type("abc").press(con::kKeyEnter);
  for (const std::string& key : keys) h.keys.press(key);
  gb::testing::run(h);
}

int run_verb(con::FileSystem& fs, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  return gb::run_command_line(args, out, err, fs);
}

struct Command {
  const char* name;
  std::function<void()> set_up;  // in a fresh data folder, on the system's disk
  std::function<void(con::FileSystem&)> run;
};

const Command kCommands[] = {
    {"import",
     [] {
       write_class();
       std::ostringstream out, err;
       gb::run_command_line({"export", "abc", "-o", "in.csv"}, out, err, con::system_file_system());
       for (const char* ext : {".grd", ".nam", ".mrk"})
         std::filesystem::remove("ABC" + std::string(ext));
     },
     [](con::FileSystem& fs) {
       run_verb(fs, {"import", "abc", "in.csv"});
     }},
    {"import --merge",
     [] {
       write_class();
       con::put_file("in.csv", "Name\nNew One\nAdams\nNew Two\n");
     },
     [](con::FileSystem& fs) {
       run_verb(fs, {"import", "abc", "in.csv", "--merge"});
     }},
    {"restore",
     [] {
       write_class();
       gb::back_up_class(con::system_file_system(), ".", "ABC", gb::BackupCause::kEraseGrades, 0);
       gb::testing::ClassFixture("ABC").name(1, "NOBODY").write();
     },
     [](con::FileSystem& fs) {
       run_verb(fs, {"restore", "abc"});
     }},
    {"Sort and Compress (F4)", write_class,
     [](con::FileSystem& fs) {
       in_window(fs, {con::kKeyF4, con::kKeyEnter});
     }},
    {"Erase Grades (F10)", write_class,
     [](con::FileSystem& fs) {
       in_window(fs, {con::kKeyF10, con::kKeyDown, con::kKeyEnter});
     }},
};

// What follows a kill: the next window opens the class (finishing or undoing what was cut
// short); then the backups are listed, and each must read back as restore reads it.
void expect_whole(const Files& old, const Files& made) {
  in_window(con::system_file_system(), {});
  const Files now = class_files();
  EXPECT_TRUE(now == old || now == made) << ::testing::PrintToString(now);
  std::ostringstream out, err;
  gb::run_command_line({"backups", "abc"}, out, err, con::system_file_system());
  const auto listed = gb::list_backups(con::system_file_system(), ".", "ABC");
  EXPECT_EQ(err.str(), now.empty() && listed.empty()
                           ? "tallowaybook: there is no class ABC in this folder\n"
                           : "")
      << "a second look finds nothing cut short";
  int whole = 0;
  for (const gb::Backup& b : listed) {
    EXPECT_EQ(b.problem, "") << b.folder << " was made only in part";
    if (!b.problem.empty()) continue;
    ++whole;
    EXPECT_NO_THROW(gb::read_backup(con::system_file_system(), "ABC", b)) << b.folder;
  }
  std::istringstream lines(out.str());
  int lines_listed = 0;
  for (std::string line; std::getline(lines, line);) ++lines_listed;
  EXPECT_EQ(lines_listed, whole);
}

// How the k-th change of a command is cut short.
enum class Cut { kKill, kPowerCut, kFailedCall };

// Runs `command` with its k-th change cut short by `cut`, for k = 1, 2, ... until it runs
// through, each time in a fresh data folder, and checks what the next window finds.
void cut_at_every_change(const Command& command, Cut cut) {
  Files made;
  {
    con::TempDir dir;
    command.set_up();
    command.run(con::system_file_system());
    made = class_files();
  }
  bool ran_through = false;
  for (long k = 1; !ran_through; ++k) {
    SCOPED_TRACE("change " + std::to_string(k));
    con::TempDir dir;
    command.set_up();
    const Files old = class_files();
    {
      con::FaultFileSystem faults;
      if (cut == Cut::kFailedCall) {
        faults.fail_change(k, EIO);  // a device error; the command goes on as it does then
      } else {
        faults.kill_at(k);
      }
      command.run(faults);
      ran_through = faults.changes() < k;
      if (cut == Cut::kPowerCut) faults.crash();
    }
    expect_whole(old, made);
    if (ran_through) {
      EXPECT_EQ(class_files(), made);
    }
    ASSERT_LT(k, 2000) << "never ran through";
  }
}

class KillPoints : public ::testing::TestWithParam<Command> {};

TEST_P(KillPoints, TheClassIsTheOldOrTheNewWheneverTheCommandIsKilled) {
  cut_at_every_change(GetParam(), Cut::kKill);
}

TEST_P(KillPoints, TheClassIsTheOldOrTheNewAfterAPowerCutAnywhere) {
  cut_at_every_change(GetParam(), Cut::kPowerCut);
}

TEST_P(KillPoints, TheClassIsTheOldOrTheNewWhateverCallFails) {
  cut_at_every_change(GetParam(), Cut::kFailedCall);
}

INSTANTIATE_TEST_SUITE_P(Commands, KillPoints, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<Command>& param) {
                           std::string name;
                           for (char c : std::string(param.param.name)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace faults
