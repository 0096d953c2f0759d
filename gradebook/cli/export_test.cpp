#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/file_system_testing.h"
#include "console/temp_dir_testing.h"
#include "gradebook/classfiles/backups.h"
#include "gradebook/cli/cli_testing.h"

namespace gb::testing {
namespace {

// Every regular file under the current folder, by path, with its bytes.
std::map<std::string, std::string> all_files() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
    if (entry.is_regular_file() && !entry.is_symlink()) {
      files[entry.path().string()] = con::file_bytes(entry.path().string());
    }
  }
  return files;
}

TEST(ExportTest, TheFixtureClassAsCsvByteForByte) {
  con::TempDir dir;
  fixture_class().write();
  const CommandRun run = run_tallowaybook({"export", "grade7"}, con::system_file_system());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, kFixtureCsv);

  // -o writes the same bytes into a file, and prints nothing.
  const CommandRun to_file =
      run_tallowaybook({"export", "GRADE7", "-o", "out.csv"}, con::system_file_system());
  EXPECT_EQ(to_file.status, 0) << to_file.err;
  EXPECT_EQ(to_file.out, "");
  EXPECT_EQ(con::file_bytes("out.csv"), kFixtureCsv);
}

TEST(ExportTest, NeverWrittenRecordsAndAShortMarksFileReadAsEmpty) {
  con::TempDir dir;
  ClassFixture c("ABC", 2);
  c.name(3, "LEE").column(1, 2, "09/01", "1", "QUIZ").grade(1, 2, 3, "80");
  c.write();
  // Names never written are zero bytes; the marks file ends inside page 1's third record.
  std::string names = con::file_bytes("ABC.nam");
  names.replace(0, 18, std::string(18, '\0'));
  con::put_file("ABC.nam", names);
  con::put_file("ABC.mrk", con::file_bytes("ABC.mrk").substr(0, 2 * 525 + 40));
  const CommandRun run = run_tallowaybook({"export", "ABC"}, con::system_file_system());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "\"Slot\",\"Name\",\"Page 1 Column 2\",\"Total cumulative average\","
            "\"QUIZ average\"\r\n"
            "\"Date\",,\"09/01\",,\r\n\"Weight of grade\",,1,,\r\n\"Mark Based on\",,\"QUIZ\",,\r\n"
            "3,\"LEE\",80,80.00,80.0\r\n");
}

// Every text is quoted, so that a spreadsheet's "quoted field as text" keeps 07, 9/10 and 1/2
// as typed; --spreadsheet-safe puts an apostrophe before a text a spreadsheet would run as a
// formula, and only then.
TEST(ExportTest, TextQuotedAndFormulasGuardedOnRequest) {
  con::TempDir dir;
  ClassFixture c("ABC");
  c.name(1, "=1+2").name(2, "-BROWN").name(3, "@HOME").name(4, "LEE");
  c.column(1, 1, "09/01", "1", "+Q").grade(1, 1, 1, "07").grade(1, 1, 2, "1/2");
  c.grade(1, 1, 3, "-5").grade(1, 1, 4, "9/10");
  c.write();
  const CommandRun plain = run_tallowaybook({"export", "ABC"}, con::system_file_system());
  EXPECT_EQ(plain.status, 0) << plain.err;
  const std::string rows =
      "\"Mark Based on\",,\"+Q\",,\r\n1,\"=1+2\",\"07\",7.00,7.0\r\n"
      "2,\"-BROWN\",\"1/2\",1.00,1.0\r\n3,\"@HOME\",-5,-5.00,-5.0\r\n"
      "4,\"LEE\",\"9/10\",9.00,9.0\r\n";
  EXPECT_TRUE(plain.out.ends_with(rows)) << plain.out;
  const CommandRun safe =
      run_tallowaybook({"export", "ABC", "--spreadsheet-safe"}, con::system_file_system());
  EXPECT_EQ(safe.status, 0) << safe.err;
  EXPECT_TRUE(
      safe.out.ends_with("\"Mark Based on\",,\"'+Q\",,\r\n1,\"'=1+2\",\"07\",7.00,7.0\r\n"
                         "2,\"'-BROWN\",\"1/2\",1.00,1.0\r\n3,\"'@HOME\",-5,-5.00,-5.0\r\n"
                         "4,\"LEE\",\"9/10\",9.00,9.0\r\n"))
      << safe.out;
}

// -o never puts the CSV in place of the class's own files, by whatever name, case or link
// they are reached; nothing of the class changes then.
TEST(ExportTest, TheOutputIsNeverAFileOfTheClass) {
  con::TempDir dir;
  fixture_class().write();
  ClassFixture("DEF").name(1, "KIM").write();
  back_up_class(con::system_file_system(), ".", "GRADE7", BackupCause::kRestore, 0);
  const std::string backup = list_backups(con::system_file_system(), ".", "GRADE7")[0].folder;
  const std::map<std::string, std::string> before = all_files();
  std::filesystem::create_symlink("GRADE7.nam", "link.csv");
  std::filesystem::create_symlink("DEF.mrk", "def-link.csv");
  std::filesystem::create_hard_link("GRADE7.mrk", "hard.csv");
  std::filesystem::create_hard_link(backup + "/GRADE7.nam", "kept.csv");
  std::filesystem::create_symlink(backup, "kept");
  std::filesystem::create_symlink(".", "here");
  const std::string parent = "../" + std::filesystem::path(dir.path()).filename().string();
  const std::string in_backups =
      " is in the folder of the class backups, where restore would take the CSV for a class "
      "file; name another file\n";
  const struct {
    std::string output;
    std::string owner;  // the class whose file it is; "" for the backups
  } refused[] = {
      {"GRADE7.nam", "GRADE7"},
      {"grade7.NAM", "GRADE7"},
      {"./GRADE7.mrk", "GRADE7"},
      {parent + "/GRADE7.grd", "GRADE7"},
      {"link.csv", "GRADE7"},
      {"hard.csv", "GRADE7"},
      {"Grade7.Mrk", "GRADE7"},
      {"here/grade7.grd", "GRADE7"},
      {"DEF.nam", "DEF"},
      {"def.GRD", "DEF"},
      {"def-link.csv", "DEF"},
      {"NEW.nam", "NEW"},
      {".GRADE7.lock", "GRADE7"},
      {".GRADE7.commit", "GRADE7"},
      {".GRADE7.nam.new", "GRADE7"},
      {"backups/x.csv", ""},
      {backup + "/GRADE7.nam", ""},
      {"backups/GRADE7/x.csv", ""},
      {"kept/GRADE7.grd", ""},
      {"kept.csv", ""},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.output);
    const CommandRun run =
        run_tallowaybook({"export", "grade7", "-o", r.output}, con::system_file_system());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tallowaybook: " + r.output +
                           (r.owner.empty() ? in_backups
                                            : " is a file of class " + r.owner +
                                                  ": the CSV would take its place; name "
                                                  "another file\n"));
  }
  for (const auto& [path, bytes] : all_files()) {
    if (before.count(path) != 0) {
      EXPECT_EQ(bytes, before.at(path)) << path;
    }
  }
  EXPECT_FALSE(std::filesystem::exists("Grade7.Mrk"));
  EXPECT_FALSE(std::filesystem::exists("NEW.nam"));
  EXPECT_FALSE(std::filesystem::exists("backups/x.csv"));
  // The same names in another folder are no files of a class.
  std::filesystem::create_directory("sub");
  for (const char* output : {"sub/GRADE7.nam", "sub/backups", "backup.csv"}) {
    EXPECT_EQ(
        run_tallowaybook({"export", "grade7", "-o", output}, con::system_file_system()).status, 0)
        << output;
    EXPECT_EQ(con::file_bytes(output), kFixtureCsv);
  }
}

// Export only reads the class: a user who may read its files but not write them gets the
// CSV. Root passes every permission check, so the export runs in a child without privileges.
TEST(ExportTest, AClassThatCannotBeWrittenExports) {
  con::TempDir dir;
  fixture_class().write();
  for (const char* file : {"GRADE7.grd", "GRADE7.nam", "GRADE7.mrk"}) ::chmod(file, 0444);
  ::chmod(".", 0555);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::geteuid() == 0 && ::setuid(65534) != 0) _exit(100);
    const CommandRun run = run_tallowaybook({"export", "grade7"}, con::system_file_system());
    _exit(run.status != 0 ? 1 : run.out != kFixtureCsv ? 2 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::chmod(".", 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: refused, 2: another CSV, 100: no ordinary user";
}

// The subset names are every Mark Based on that could be typed into a subset box, however
// many: more than the nine a calculation takes come out right, and one that no box could
// hold ("quiz" in lower case, "ÉTUDE") has no average. A class without a marks file has
// no averages, and the export does not create the file.
TEST(ExportTest, EverySubsetNameHasItsAverageAndAMissingMarksFileStaysMissing) {
  con::TempDir dir;
  ClassFixture c("ABC");
  c.name(1, "LEE").name(2, "KIM");
  for (int col = 1; col <= 10; ++col) {
    c.column(1, col, "", "1", "S" + std::to_string(col)).grade(1, col, 1, std::to_string(col));
  }
  c.column(1, 9, "", "2", "quiz").column(1, 10, "", "1", "\x90TUDE").grade(1, 10, 2, "50");
  c.name(3, "MAX").grade(1, 1, 3, "99999");  // wider than the report's column
  c.write();
  const CommandRun run = run_tallowaybook({"export", "ABC"}, con::system_file_system());
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string heading = run.out.substr(0, run.out.find('\r'));
  EXPECT_TRUE(
      heading.ends_with(",\"Page 1 Column 10\",\"Total cumulative average\",\"S1 average\","
                        "\"S2 average\",\"S3 average\",\"S4 average\",\"S5 average\","
                        "\"S6 average\",\"S7 average\",\"S8 average\""))
      << heading;
  // LEE: (1 + ... + 8 + 2 x 9 + 10) / 11 = 64 / 11; KIM: 50 in the ÉTUDE column alone.
  EXPECT_NE(
      run.out.find("\r\n1,\"LEE\",1,2,3,4,5,6,7,8,9,10,5.82,1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0\r\n"),
      std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\r\n2,\"KIM\",,,,,,,,,,50,50.00,,,,,,,,\r\n"), std::string::npos);
  EXPECT_NE(run.out.find("\r\n3,\"MAX\",99999,,,,,,,,,,99999.00,99999.0,,,,,,,\r\n"),
            std::string::npos);

  std::filesystem::remove("ABC.mrk");
  const CommandRun unmarked = run_tallowaybook({"export", "ABC"}, con::system_file_system());
  EXPECT_EQ(unmarked.out,
            "\"Slot\",\"Name\",\"Total cumulative average\"\r\n\"Date\",,\r\n"
            "\"Weight of grade\",,\r\n\"Mark Based on\",,\r\n1,\"LEE\",\r\n2,\"KIM\",\r\n"
            "3,\"MAX\",\r\n");
  EXPECT_FALSE(std::filesystem::exists("ABC.mrk"));
}

TEST(ExportTest, RefusalsAndTheConventions) {
  con::TempDir dir;
  con::put_file("BAD.grd", "0,1\r\n");
  con::put_file("SHORT.grd", "1\r\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"export", "NOPE"}, 1, "tallowaybook: there is no class NOPE in this folder\n"},
      {{"export", "BAD"},
       1,
       "tallowaybook: BAD.grd does not hold two page numbers from 1 to 500\n"},
      {{"export", "SHORT"}, 1, "tallowaybook: class SHORT: Input past end of file\n"},
      {{"export", "TOOLONGNAME"},
       2,
       "tallowaybook: 'TOOLONGNAME' is not a class name: 1 to 8 letters and digits\n"
       "Try 'tallowaybook --help'.\n"},
      {{"export", "A-B"},
       2,
       "tallowaybook: 'A-B' is not a class name: 1 to 8 letters and digits\n"
       "Try 'tallowaybook --help'.\n"},
      {{"export"}, 2, "tallowaybook: export takes one class name\nTry 'tallowaybook --help'.\n"},
      {{"export", "ABC", "-o", ""},
       2,
       "tallowaybook: option '--output' needs a file name\nTry 'tallowaybook --help'.\n"},
      {{"export", "ABC", "--bogus"},
       2,
       "tallowaybook: unknown option '--bogus'\nTry 'tallowaybook --help'.\n"},
      {{"--merge"},
       2,
       "tallowaybook: '--merge' is an option of 'import': give the command first\n"
       "Try 'tallowaybook --help'.\n"},
      {{"export", "ABC", "-o", "a", "-o", "b"},
       2,
       "tallowaybook: option '-o' is given twice\nTry 'tallowaybook --help'.\n"},
      {{"frobnicate"},
       2,
       "tallowaybook: unknown command 'frobnicate'\nTry 'tallowaybook --help'.\n"},
  };
  for (const Case& c : cases) {
    const CommandRun run = run_tallowaybook(c.args, con::system_file_system());
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(run_tallowaybook({"--version"}, con::system_file_system()).out, "tallowaybook 3.3\n");
  const CommandRun help = run_tallowaybook({"--help"}, con::system_file_system());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: tallowaybook\n")) << help.out;
  EXPECT_TRUE(
      run_tallowaybook({"export", "--help"}, con::system_file_system())
          .out.starts_with("Usage: tallowaybook export CLASS [-o FILE] [--spreadsheet-safe]\n"));

  // An output that is no file (here a link to /dev/full) is written into, never replaced.
  fixture_class().write();
  ASSERT_TRUE(std::filesystem::is_character_file("/dev/full")) << "the machine has no /dev/full";
  std::filesystem::create_symlink("/dev/full", "full");
  const CommandRun full =
      run_tallowaybook({"export", "GRADE7", "-o", "full"}, con::system_file_system());
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "tallowaybook: full: No space left on device\n");
  EXPECT_TRUE(std::filesystem::is_symlink("full"));
}

// The verbs say which file failed and why in the system's words, not with the screens'
// run-time error texts ("Path not found", "Path/File access error").
TEST(ExportTest, AFileThatCannotBeUsedIsNamedWithTheSystemsReason) {
  const struct {
    const char* what;
    std::function<void()> make;
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {"an output folder that is missing",
       [] {},
       {"export", "GRADE7", "-o", "out/x.csv"},
       "tallowaybook: out/x.csv: No such file or directory\n"},
      {"an output that is a folder",
       [] { std::filesystem::create_directory("out"); },
       {"export", "GRADE7", "-o", "out"},
       "tallowaybook: out: Is a directory\n"},
      {"a marks file that is a FIFO",
       [] {
         std::filesystem::remove("GRADE7.mrk");
         con::make_not_a_file("GRADE7.mrk", con::NotAFile::kFifo);
       },
       {"export", "GRADE7"},
       "tallowaybook: GRADE7.mrk is a FIFO, not a class file\n"},
      {"a names file that is a folder",
       [] {
         std::filesystem::remove("GRADE7.nam");
         std::filesystem::create_directory("GRADE7.nam");
       },
       {"export", "GRADE7"},
       "tallowaybook: GRADE7.nam is a directory, not a class file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    con::TempDir dir;
    fixture_class().write();
    c.make();
    const CommandRun run = run_tallowaybook(c.args, con::system_file_system());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

// Every file operation of an export is on the seam: failing the k-th call of each kind in
// turn (k = 1, 2, ... until the export runs through) refuses the command with a file and the
// system's reason, and leaves no CSV or only the whole one.
TEST(ExportTest, AFailureAtAnyFileCallIsToldAndLeavesNoPartOfTheCsv) {
  using Call = con::FaultFileSystem::Call;
  con::TempDir dir;
  fixture_class().write();
  int failures = 0;
  for (const Call call : {Call::kOpen, Call::kRead, Call::kWrite, Call::kFsync, Call::kClose,
                          Call::kRename, Call::kList, Call::kSize}) {
    for (int k = 0;; ++k) {
      SCOPED_TRACE("call " + std::to_string(static_cast<int>(call)) + ", after " +
                   std::to_string(k));
      ASSERT_LT(k, 200) << "the export never ran through";
      std::filesystem::remove("out.csv");
      con::FaultFileSystem disk;
      disk.fail(call, EIO, "", k, 1);
      const CommandRun run = run_tallowaybook({"export", "GRADE7", "-o", "out.csv"}, disk);
      if (disk.failed_calls() == 0) {  // no k-th call of the kind: the export ran through
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(con::file_bytes("out.csv"), kFixtureCsv);
        break;
      }
      if (run.status == 0) {  // a failure the export could do without
        EXPECT_EQ(con::file_bytes("out.csv"), kFixtureCsv);
        continue;
      }
      ++failures;
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(run.err.starts_with("tallowaybook: ") &&
                  run.err.ends_with(": Input/output error\n"))
          << run.err;
      if (std::filesystem::exists("out.csv")) {
        EXPECT_EQ(con::file_bytes("out.csv"), kFixtureCsv);
      }
    }
  }
  EXPECT_GT(failures, 8);
}

}  // namespace
}  // namespace gb::testing
