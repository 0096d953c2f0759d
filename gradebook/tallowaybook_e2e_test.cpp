// tallowaybook in a real terminal (tmux at 80 x 25): a class created in an empty folder, two
// names and grades typed, page 2 and back, and the exit menu's "Exit TALLOWAYBOOK to DOS ".
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "tests/e2e/gradebook_session.h"

namespace e2e {
namespace {

using TallowaybookE2eTest = GradebookSession;

TEST_F(TallowaybookE2eTest, CreateTypePageAndExit) {
  start({.before = "stty -g > before; ", .after = "; echo status=$?; stty -g > after"});
  expect_row(8, "╔═══════════════════════ Screen #1 ══════════════════════╗");
  EXPECT_EQ(session().row(10),
            "           ║                  ***  TALLOWAYBOOK  ***                ║");
  session().send_keys({"Enter"});
  expect_row(1, "SCREEN #2");
  expect_row(8, "No Files on Data Disk  ╘═════════════════════════════╛");
  EXPECT_EQ(session().format("#{cursor_x},#{cursor_y} #{cursor_flag}"), "35,5 1");

  session().send_text("abc");
  session().send_keys({"Enter"});
  expect_row(10, "║    ABC      class not found on your Data disk.   ║");
  session().send_keys({"Enter"});
  expect_row(25,
             "Page 1 - 1  Over  F1-Help F2-Calculate F3-Print Tallowaybook  F4-Sort  ESC-Exit┘");
  EXPECT_TRUE(session().row(1).starts_with("ABC         Date >")) << session().dump();
  const std::vector<StyledCell> cells = session().styled_row(5);
  EXPECT_EQ(cells[0].glyph, "│");
  EXPECT_EQ(cells[0].fore, 4);  // blue on light grey
  EXPECT_EQ(cells[0].back, 7);

  // Two names, then their grades in column 1 of page 1.
  session().send_keys({"Left"});
  session().send_text("smith\rjones\r");
  session().send_keys({"Tab", "Down", "Down", "Down"});
  session().send_text("85\r90\r");
  expect_row(6, "│JONES             │90   │");
  EXPECT_TRUE(session().row(5).starts_with("│SMITH             │85   │")) << session().dump();

  // Across to page 2 and back to page 1.
  for (int i = 0; i < 10; ++i) session().send_keys({"Tab"});
  expect_row(25, "Page 2 - 1");
  EXPECT_TRUE(session().row(5).starts_with("│SMITH             │     │")) << session().dump();
  session().send_keys({"Left", "Left"});
  expect_row(25, "Page 1 - 1");
  expect_row(5, "│SMITH             │85   │");

  // Esc, "Exit TALLOWAYBOOK to DOS ".
  session().send_keys({"Escape"});
  expect_row(12, "║   Exit TALLOWAYBOOK to DOS    ║");
  session().send_keys({"Down", "Enter"});
  ASSERT_EQ(session().wait_exit(), 0) << session().dump();
  EXPECT_EQ(session().row(1), "Tallowaybook Terminated");
  EXPECT_EQ(session().row(2), "status=0");
  EXPECT_EQ(session().format("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_FALSE(con::file_bytes(dir.file("before")).empty());
  EXPECT_EQ(con::file_bytes(dir.file("before")), con::file_bytes(dir.file("after")));

  EXPECT_EQ(con::file_bytes(dir.file("ABC.grd")), "2,1\r\n");
  const std::string names = con::file_bytes(dir.file("ABC.nam"));
  ASSERT_EQ(names.size(), 1800u);
  EXPECT_EQ(names.substr(0, 36), "SMITH             JONES             ");
  const std::string marks = con::file_bytes(dir.file("ABC.mrk"));
  ASSERT_EQ(marks.size(), 20u * 525);
  EXPECT_EQ(marks.substr(25, 10), "85   90   ");
}

// Ctrl-C while a name is being typed: the page is saved with the name, as the exit menu would,
// and the program ends as one ended by SIGINT; also while the window is too small and the
// program asks for a larger one.
TEST_F(TallowaybookE2eTest, CtrlCOnTheSheetSavesTheClass) {
  for (const bool small : {false, true}) {
    SCOPED_TRACE(small ? "window too small" : "window 80 x 25");
    con::TempDir data{con::TempDir::Cwd::kStay};
    GradebookWindow small_window(data.path());
    TmuxSession& session = small_window.session();
    session.send_keys({"Enter"});
    small_window.expect_row(1, "SCREEN #2");
    session.send_text("abc\r");
    small_window.expect_row(8, "SCREEN #3");  // keys typed before a box are discarded: wait for it
    session.send_keys({"Enter"});
    small_window.expect_row(25, "Page 1 - 1");
    session.send_keys({"Left"});
    session.send_text("kim");
    small_window.expect_row(5, "│KIM");
    if (small) {
      session.resize(70, 20);
      small_window.expect_row(1, "Please enlarge the window to 80 x 25 (now 70 x 20)");
    }
    session.send_keys({"C-c"});
    ASSERT_EQ(session.wait_exit(), 130) << session.dump();  // 128 + SIGINT, once saved
    EXPECT_EQ(session.row(1), "Tallowaybook Terminated");
    EXPECT_EQ(session.format("#{alternate_on}"), "0");
    EXPECT_EQ(con::file_bytes(data.file("ABC.grd")), "1,1\r\n");
    EXPECT_EQ(con::file_bytes(data.file("ABC.nam")).substr(0, 18), "KIM               ");
    EXPECT_EQ(con::file_bytes(data.file("ABC.mrk")).size(), 10u * 525);
  }
}

}  // namespace
}  // namespace e2e
