// Races between the built programs on one class, made to order: strace stops one program
// right after its k-th call on the class's files (for every k, or at a chosen point), the
// other runs meanwhile, then the first goes on. Two imports of one new class, a restore while
// a window takes the class, and an export while a window sorts it: the class is never read
// or written half changed, and whoever cannot have it is told who holds it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "console/must_run_testing.h"
#include "gradebook/class_fixture_testing.h"
#include "gradebook/classfiles/backups.h"
#include "tests/faults/faults.h"

namespace faults {
namespace {

const std::vector<std::string> kNoLeakCheck = {"ASAN_OPTIONS=detect_leaks=0"};

// The files of class ABC or NEW the programs name: the class's own, its locks, its commit.
std::vector<std::string> files_of(const std::string& name) {
  std::vector<std::string> files;
  for (const char* ext : {".grd", ".nam", ".mrk"}) files.push_back(name + ext);
  for (const char* hidden : {".lock", ".window.lock", ".files.lock", ".commit"}) {
    files.push_back("." + name + hidden);
  }
  return files;
}

std::string shell_words(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) line += (line.empty() ? "'" : " '") + w + "'";
  return line;
}

e2e::ProgramRun tallowaybook(const std::string& dir, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"env", "-C", dir, TK_TALLOWAYBOOK};
  argv.insert(argv.end(), args.begin(), args.end());
  return e2e::run_without_terminal(argv);
}

struct RacesTest : ::testing::Test {
  void SetUp() override { TK_SKIP_UNLESS(::access("/usr/bin/strace", X_OK) == 0, "needs strace"); }
};

// Two imports of one new class at once: whichever runs first creates it, the other is told it
// is there; never both "created", the class the one file or the other, whole. The first is
// stopped after each of its calls on the class's files in turn; the second runs to its end,
// or until it waits for the first's lock; then the first goes on.
TEST_F(RacesTest, TwoImportsOfOneNewClassCreateItOnce) {
  for (const std::string call : {"openat", "flock", "rename", "unlink"}) {
    bool ran_through = false;
    for (int k = 1; !ran_through; ++k) {
      SCOPED_TRACE("the first stopped after its " + call + " " + std::to_string(k));
      con::TempDir dir{con::TempDir::Cwd::kStay};
      con::put_file(dir.file("a.csv"), "ANN\nBOB\n");
      con::put_file(dir.file("b.csv"), "CAT\nDAN\n");
      const std::string log = dir.file("trace");
      std::vector<std::string> first_argv =
          stopped_after_call(dir.path(), files_of("NEW"), call, k, log);
      first_argv.insert(first_argv.end(), {TK_TALLOWAYBOOK, "import", "new", "a.csv"});
      Background first(dir.path(), first_argv, kNoLeakCheck);
      const int program = child_of(first.pid());
      ASSERT_GT(program, 0);
      ASSERT_TRUE(poll_until([&] { return trace_says_stopped(log) || first.ended(); }));
      ran_through = first.ended();
      std::vector<std::string> second_argv = {TK_TALLOWAYBOOK, "import", "new", "b.csv"};
      Background second(dir.path(), second_argv);
      if (!ran_through) {
        ASSERT_TRUE(poll_until([&] { return second.ended() || sleeps(second.pid()); }));
        ::kill(program, SIGCONT);
      }
      const e2e::ProgramRun a = first.wait(), b = second.wait();
      const bool a_made = a.out.starts_with("class NEW created"),
                 b_made = b.out.starts_with("class NEW created");
      EXPECT_NE(a_made, b_made) << "a: " << a.out << a.err << "b: " << b.out << b.err;
      const e2e::ProgramRun& refused = a_made ? b : a;
      EXPECT_EQ(refused.status, 1);
      EXPECT_NE(refused.err.find("class NEW is in this folder already (NEW.grd)"),
                std::string::npos)
          << refused.err;
      EXPECT_EQ(con::file_bytes(dir.file("NEW.nam")).substr(0, 21),
                a_made ? "ANN               BOB" : "CAT               DAN");
      ASSERT_LT(k, 200);
    }
  }
}

// A restore while a window takes the class: the window holds the class before it reads a byte
// of it, so it shows the class before the restore or after it, each with its own header's
// page, never the names of one beside the page of the other; and while the window has it open,
// a second restore is refused.
class RestoreRace : public RacesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RestoreRace, ARestoreWhileAWindowTakesTheClass) {
  {
    const std::string call = GetParam();
    bool ran_through = false;
    for (int k = 1; !ran_through; ++k) {
      SCOPED_TRACE("the window stopped after its " + call + " " + std::to_string(k));
      con::TempDir dir{con::TempDir::Cwd::kStay};
      {
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        gb::testing::ClassFixture("ABC", 1, 1).name(1, "BACKUP").write();
        gb::back_up_class(con::system_file_system(), ".", "ABC", gb::BackupCause::kRestore, 0);
        gb::testing::ClassFixture("ABC", 3, 2).name(1, "OLDNAME").write();
        std::filesystem::current_path(here);
      }
      const std::string log = dir.file("trace");
      GradebookWindow window(
          dir.path(),
          {.runner = shell_words(stopped_after_call(dir.path(), files_of("ABC"), call, k, log)),
           .env = kNoLeakCheck});
      window.leave_opening_screen();
      window.type_class_name("abc");
      const int program = child_of(window.pid());
      ASSERT_GT(program, 0);
      const auto opened = [&](const std::vector<std::string>& rows) {
        if (rows.at(24).starts_with("Page ")) return true;
        for (const std::string& row : rows) {
          if (row.find("CLASS IN USE") != std::string::npos) return true;
        }
        return false;
      };
      ASSERT_TRUE(poll_until([&] {
        return trace_says_stopped(log) || opened(window.session().screen());
      })) << window.session().dump();
      ran_through = !trace_says_stopped(log);
      if (!ran_through) {
        tallowaybook(dir.path(), {"restore", "abc"});
        ::kill(program, SIGCONT);
      }
      ASSERT_TRUE(window.session().wait_for(opened)) << window.session().dump();
      if (window.session().row(25).starts_with("Page ")) {
        const std::string name = window.session().row(5);
        const std::string page = window.session().row(25);
        const bool old_class = name.find("│OLDNAME") != std::string::npos;
        EXPECT_TRUE(old_class || name.find("│BACKUP") != std::string::npos) << name;
        EXPECT_TRUE(page.starts_with(e2e::page_line(old_class ? 2 : 1)))
            << "names and page of different classes: " << name << " / " << page;
        const e2e::ProgramRun again = tallowaybook(dir.path(), {"restore", "abc", "1"});
        EXPECT_EQ(again.status, 1) << again.out;
        EXPECT_EQ(
            again.err,
            "tallowaybook: class ABC is open in a tallowaybook window: leave it there first\n");
      }
      ASSERT_LT(k, 200);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(StoppedAfterEach, RestoreRace, ::testing::Values("openat", "flock"));

// Twenty students in reverse order, S20 first, each with a grade that is its number on each of
// six pages: a grade beside another student's name shows.
void write_numbered_class(const std::string& dir) {
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  gb::testing::ClassFixture c("ABC", 6, 1);
  for (int k = 1; k <= 20; ++k) {
    const int number = 21 - k;
    c.name(k, "S" + std::string(number < 10 ? "0" : "") + std::to_string(number));
    for (int page = 1; page <= 6; ++page) c.grade(page, 1, k, std::to_string(number));
  }
  for (int page = 1; page <= 6; ++page) c.column(page, 1, "", "1", "");
  c.write();
  std::filesystem::current_path(here);
}

// Whether every student row of an export has its own number as each of its six grades.
bool grades_beside_their_students(const std::string& csv) {
  std::istringstream lines(csv);
  int rows = 0;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string f; std::getline(parts, f, ',');) {
      std::erase(f, '"');  // texts come quoted
      fields.push_back(f);
    }
    if (fields.size() < 8 || fields[1].size() != 3 || fields[1][0] != 'S') continue;
    ++rows;
    for (int i = 2; i < 8; ++i) {
      if (std::stoi(fields[i]) != std::stoi(fields[1].substr(1))) return false;
    }
  }
  return rows == 20;
}

// An export while a window sorts the class, stopped after its second page: it waits for the
// sort and, as the sort does not end, is refused, saying a window is writing the class; once
// the sort is done the export shows every grade beside its student, in the sorted order.
TEST_F(RacesTest, AnExportWhileAWindowSortsTheClassNeverMixesThePages) {
  con::TempDir dir{con::TempDir::Cwd::kStay};
  write_numbered_class(dir.path());
  const e2e::ProgramRun before = tallowaybook(dir.path(), {"export", "abc"});
  ASSERT_TRUE(grades_beside_their_students(before.out)) << before.out << before.err;
  // The marks file's writes: the save before the sort, then one a page sorted.
  const std::string log = dir.file("trace");
  GradebookWindow window(
      dir.path(),
      {.runner = shell_words(stopped_after_call(dir.path(), {"ABC.mrk"}, "pwrite64", 3, log)),
       .env = kNoLeakCheck});
  window.open_class("abc");
  window.session().send_keys({"F4"});
  window.expect_row(0, "SCREEN #9");
  window.session().send_keys({"Enter"});
  const int program = child_of(window.pid());
  ASSERT_TRUE(poll_until([&] { return trace_says_stopped(log); })) << window.session().dump();

  const e2e::ProgramRun during = tallowaybook(dir.path(), {"export", "abc"});
  EXPECT_TRUE(during.status == 1 || grades_beside_their_students(during.out)) << during.out;
  EXPECT_EQ(during.err,
            "tallowaybook: class ABC is being saved in a tallowaybook window: try again once it "
            "is done\n");
  ::kill(program, SIGCONT);
  window.expect_row(25, e2e::page_line(6));
  const e2e::ProgramRun after = tallowaybook(dir.path(), {"export", "abc"});
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_TRUE(grades_beside_their_students(after.out)) << after.out;
  EXPECT_NE(after.out.find("\r\n1,\"S01\",1,"), std::string::npos) << "sorted: " << after.out;
}

}  // namespace
}  // namespace faults
