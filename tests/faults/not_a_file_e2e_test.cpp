// A FIFO, a link to /dev/zero or a socket under the name of a data file: neither program
// waits on it or reads it without end. tallowaybook ends as it does for a folder under that
// name; kestro starts, shows what it could read (nothing), and says that it cannot write there.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/faults/faults.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

const std::string kImproperName = "IMPROPER FILE NAME     Program Terminated 75";

// Makes `name` in `dir` one of the things that are not a file; returns the kind of entry the
// name then is, for expect_kept().
fs::file_type make_in(const con::TempDir& dir, const std::string& name, con::NotAFile kind) {
  con::make_not_a_file(dir.file(name), kind);
  return fs::symlink_status(dir.file(name)).type();
}

// The name is still what the test made it: nothing was created or written in its place.
void expect_kept(const std::string& path, fs::file_type type) {
  EXPECT_EQ(fs::symlink_status(path).type(), type) << path;
}

TEST(NotAFile, ClassFilesEndTheGradebookAsAFolderDoes) {
  for (const con::NotAFile kind : con::kNotAFileKinds) {
    for (const char* name : {"ABC.grd", "ABC.nam", "ABC.mrk"}) {
      SCOPED_TRACE(std::string(name) + " as " + con::name_of(kind));
      con::TempDir dir{con::TempDir::Cwd::kStay};
      if (std::string(name) != "ABC.grd") con::put_file(dir.file("ABC.grd"), "1,1\r\n");
      const fs::file_type type = make_in(dir, name, kind);
      GradebookWindow window(dir.path());
      window.leave_opening_screen();
      window.type_class_name("abc");
      EXPECT_EQ(window.session().wait_exit(), 1) << window.session().dump();
      EXPECT_EQ(window.session().row(1), kImproperName);
      expect_kept(dir.file(name), type);
    }
  }
}

TEST(NotAFile, ScratchFileOfTheSortEndsTheGradebookAsAFolderDoes) {
  for (const con::NotAFile kind : con::kNotAFileKinds) {
    SCOPED_TRACE(con::name_of(kind));
    con::TempDir dir{con::TempDir::Cwd::kStay};
    const fs::file_type type = make_in(dir, "temp.wrk", kind);
    GradebookWindow window(dir.path());
    window.create_class("abc");
    window.session().send_keys({"F4"});
    window.expect_row(0, "SORT and COMPRESS  Class ABC");
    window.session().send_keys({"Enter"});
    EXPECT_EQ(window.session().wait_exit(), 1) << window.session().dump();
    EXPECT_EQ(window.session().row(1), kImproperName);
    expect_kept(dir.file("temp.wrk"), type);
    EXPECT_EQ(con::file_bytes(dir.file("ABC.grd")), "1,1\r\n");
  }
}

TEST(NotAFile, RangesFileLeavesKestroWorkingAndTellsThatAChangeIsNotWritten) {
  for (const con::NotAFile kind : con::kNotAFileKinds) {
    SCOPED_TRACE(con::name_of(kind));
    con::TempDir dir{con::TempDir::Cwd::kStay};
    const fs::file_type type = make_in(dir, "RANGE.DAT", kind);
    KestroWindow k(dir.path());
    k.session().send_keys({"v"});
    k.expect_row(4, "A :  100  to   0");  // nothing read
    change_ranges(k);
    k.expect_row(3, "Data file RANGE.DAT could not be written.  The ranges stay until you quit.");
    k.expect_row(24, "[ Press Any Key to Continue ]");
    k.session().send_keys({"Space"});
    k.expect_row(12, "F :   54  to   0");
    k.session().send_keys({"1"});
    k.expect_main_menu();
    k.quit();
    expect_kept(dir.file("RANGE.DAT"), type);
  }
}

TEST(NotAFile, WeightingsFileLeavesKestroWorkingAndTellsThatTheyAreNotWritten) {
  for (const con::NotAFile kind : con::kNotAFileKinds) {
    SCOPED_TRACE(con::name_of(kind));
    con::TempDir dir{con::TempDir::Cwd::kStay};
    fs::copy_file(TK_RANGE_DAT, dir.file("RANGE.DAT"));
    const fs::file_type type = make_in(dir, "EVAL.DAT", kind);
    KestroWindow k(dir.path());
    k.session().send_keys({"f", "3"});
    k.expect_row(20, "Data file EVAL.DAT does not exist or is empty.");
    k.session().send_keys({"Space", "4"});
    k.expect_main_menu();
    declare_weightings(k);
    k.expect_row(3,
                 "Data file EVAL.DAT could not be written.  The weightings stay until you quit.");
    // The final exam needs 53 to pass when the one test gave 70: the weightings typed count.
    k.session().send_keys({"Space", "1"});
    k.expect_row(1, "Grade for TEST # 1 ?");
    k.session().send_text("70\r");
    k.expect_row(1, "Score Needed on Final Exam to Pass Course:  53");
    k.session().send_keys({"2"});
    k.expect_main_menu();
    k.quit();
    expect_kept(dir.file("EVAL.DAT"), type);
  }
}

}  // namespace
}  // namespace faults
