// The gradebook on a data disk that fills up or becomes write-protected while it saves: the
// box for each, the recovery, and every page saved before still there afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "console/must_run_testing.h"
#include "tests/faults/faults.h"

namespace faults {
namespace {

constexpr long kDiskBytes = 1 << 20;
const std::string kDiskFullTop = "╔═════════════ Disk is Full! ════════════╗";
const std::string kWriteProtectedTop = "╔═══ Disk write protected ═══╗";

struct DiskTest : ::testing::Test {
  void SetUp() override {
    std::string why;
    TK_SKIP_UNLESS(disk.mount_tmpfs(kDiskBytes, why), why);
    window = std::make_unique<GradebookWindow>(disk.path());
  }

  // Types `grade` for student 1 in column 1 of the page shown: to the names, to the Date of
  // column 1, down to student 1.
  void type_grade(const std::string& grade) {
    window->session().send_keys({"Left", "Tab", "Down", "Down", "Down"});
    window->session().send_text(grade + "\r");
    window->expect_row(5, "│" + grade);
  }

  // The marks of student 1 in column 1 of page p, from the marks file.
  std::string grade_on_page(int page) {
    return con::file_bytes(disk.file("ABC.mrk")).substr(10 * 525 * (page - 1) + 25, 5);
  }

  con::TempDir disk;
  std::unique_ptr<GradebookWindow> window;
};

TEST_F(DiskTest, FullDiskWhileANewPageIsSavedKeepsEveryPageSavedBefore) {
  // A second class, saved before the disk fills.
  window->create_class("xyz");
  window->session().send_keys({"Left"});
  window->session().send_text("lee\r");
  window->expect_row(5, "│LEE");
  window->session().send_keys({"Escape"});
  window->expect_row(0, "Load Another Class File");
  window->session().send_keys({"Enter"});
  window->expect_row(8, "Screen #1");

  // ABC with a grade on each of pages 1 to 3; the disk fills while page 3 is saved.
  window->create_class("abc");
  window->session().send_keys({"Left"});
  window->session().send_text("smith\r");
  type_grade("85");
  window->next_page(2);
  type_grade("90");
  window->next_page(3);
  type_grade("95");
  disk.fill();
  window->leave_page();
  ASSERT_TRUE(window->expect_row(6, kDiskFullTop));
  window->expect_row(8, "║     Some data might have been lost.    ║");
  window->session().send_keys({"Down", "Enter"});  // "Load another file"
  window->expect_row(1, "SCREEN #2");
  EXPECT_EQ(con::file_bytes(disk.file("ABC.grd")), "2,2\r\n");

  // With the disk still full, both classes open again and hold what was saved.
  window->type_class_name("xyz");
  window->expect_row(25, page_line(1));
  window->expect_row(5, "│LEE               │");
  window->session().send_keys({"Escape"});
  window->expect_row(0, "Load Another Class File");
  window->session().send_keys({"Enter"});
  window->open_class("abc");
  window->expect_row(25, page_line(2));
  window->expect_row(5, "│SMITH             │90   │");
  window->session().send_keys({"Left", "Left"});
  window->expect_row(25, page_line(1));
  window->expect_row(5, "│SMITH             │85   │");
  window->exit_program();
  EXPECT_EQ(con::file_bytes(disk.file("ABC.grd")), "2,1\r\n");
  EXPECT_EQ(grade_on_page(1), "85   ");
  EXPECT_EQ(grade_on_page(2), "90   ");
  EXPECT_EQ(con::file_bytes(disk.file("XYZ.nam")).substr(0, 18), "LEE               ");
}

TEST_F(DiskTest, WriteProtectedDiskBeforeAPageChangeRepeatsTheSave) {
  window->create_class("abc");
  window->session().send_keys({"Left"});
  window->session().send_text("smith\r");
  type_grade("85");
  ASSERT_TRUE(disk.set_read_only(true));
  window->leave_page();
  ASSERT_TRUE(window->expect_row(10, kWriteProtectedTop));
  window->expect_row(12, "║             OK             ║");

  ASSERT_TRUE(disk.set_read_only(false));
  window->session().send_keys({"Enter"});
  window->expect_row(25, page_line(2));
  EXPECT_EQ(con::file_bytes(disk.file("ABC.grd")), "1,1\r\n");
  EXPECT_EQ(grade_on_page(1), "85   ");
  window->exit_program();
  EXPECT_EQ(con::file_bytes(disk.file("ABC.grd")), "2,2\r\n");
}

}  // namespace
}  // namespace faults
