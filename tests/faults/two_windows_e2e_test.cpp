// Two tallowaybook windows on one data folder: the second cannot open the class the first has
// open (it is told so and may open another), so neither overwrites the other's grades; the
// class is free again once the first leaves it, or when the first dies.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/faults/faults.h"

namespace faults {
namespace {

const std::string kInUseTop = "╔═════════════════ CLASS IN USE ═════════════════╗";
const std::string kInUseLine = "║    ABC      class is open in another window.   ║";

struct ClassFiles {
  std::string header, names, marks;
  bool operator==(const ClassFiles&) const = default;
};

ClassFiles class_files(const con::TempDir& dir, const std::string& name) {
  return {con::file_bytes(dir.file(name + ".grd")), con::file_bytes(dir.file(name + ".nam")),
          con::file_bytes(dir.file(name + ".mrk"))};
}

// Back to SCREEN #2 through the exit menu's "Load Another Class File  " and Screen #1.
void load_another(GradebookWindow& window) {
  window.session().send_keys({"Escape"});
  window.expect_row(0, "Load Another Class File");
  window.session().send_keys({"Enter"});
  window.leave_opening_screen();
}

TEST(TwoWindows, TheSecondWindowIsToldTheClassIsOpenAndMayOpenAnother) {
  con::TempDir dir{con::TempDir::Cwd::kStay};
  GradebookWindow first(dir.path());
  first.create_class("abc");
  first.session().send_keys({"Left"});
  first.session().send_text("smith\r");
  first.session().send_keys({"Tab"});
  first.next_page(2);
  first.press("Left", page_line(2));
  first.press("Left", page_line(1));  // page 2 saved: the header holds 2,2
  first.session().send_keys({"Left", "Tab", "Down", "Down", "Down"});
  first.session().send_text("85\r");
  first.expect_row(5, "│SMITH             │85   │");
  const ClassFiles before = class_files(dir, "ABC");
  EXPECT_EQ(before.header, "2,2\r\n");

  GradebookWindow second(dir.path());
  second.leave_opening_screen();
  second.type_class_name("abc");
  ASSERT_TRUE(second.expect_row(9, kInUseTop));
  second.expect_row(11, kInUseLine);
  second.expect_row(13, "║                       OK                       ║");
  EXPECT_TRUE(class_files(dir, "ABC") == before) << "the second window touched the class";
  second.session().send_keys({"Enter"});
  second.expect_row(1, "SCREEN #2");
  second.expect_row(6, "ABC");
  // Another class opens, and starts at page 1 (not at the pages of the class refused).
  second.create_class("xyz", false);
  EXPECT_EQ(con::file_bytes(dir.file("XYZ.grd")), "1,1\r\n");

  // Once the first window has left the class, the second opens it with what the first saved.
  first.exit_program();
  EXPECT_EQ(con::file_bytes(dir.file("ABC.mrk")).substr(25, 5), "85   ");
  load_another(second);
  second.type_class_name("abc");
  second.expect_row(25, page_line(1));
  second.expect_row(5, "│SMITH             │85   │");

  // A window that dies holding the class leaves no lock behind.
  GradebookWindow third(dir.path());
  third.leave_opening_screen();
  third.type_class_name("abc");
  ASSERT_TRUE(third.expect_row(9, kInUseTop));
  third.session().send_keys({"Enter"});
  ASSERT_EQ(::kill(second.pid(), SIGKILL), 0);
  ASSERT_TRUE(wait_gone(second.pid()));
  third.type_class_name("abc");
  third.expect_row(25, page_line(1));
  third.expect_row(5, "│SMITH             │85   │");
  third.exit_program();
}

}  // namespace
}  // namespace faults
