// The gradebook told to end while a grade is being typed: the terminal closed under it, a
// hang-up or SIGTERM. The page on the screen, with the grade being typed, is in the files, and
// the program ends with 128 + the signal's number.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/faults/faults.h"

namespace faults {
namespace {

enum class Ending { kTerminalClosed, kHungUp, kTerminated };

TEST(Signals, PageOnTheScreenIsSavedWhenTheProgramIsToldToEnd) {
  for (const Ending ending : {Ending::kTerminalClosed, Ending::kHungUp, Ending::kTerminated}) {
    SCOPED_TRACE(ending == Ending::kTerminalClosed ? "terminal closed"
                 : ending == Ending::kHungUp       ? "SIGHUP"
                                                   : "SIGTERM");
    con::TempDir dir{con::TempDir::Cwd::kStay};
    GradebookWindow window(dir.path());
    window.create_class("abc");
    window.session().send_keys({"Left"});
    window.session().send_text("smith\r");
    window.session().send_keys({"Tab"});  // to column 1 of the grades
    window.next_page(2);
    // Student 1's grade in column 1 of page 2, typed but not yet entered.
    window.session().send_keys({"Left", "Tab", "Down", "Down", "Down"});
    window.session().send_text("85");
    ASSERT_TRUE(window.expect_row(5, "│SMITH             │85   │"));
    EXPECT_EQ(con::file_bytes(dir.file("ABC.grd")), "1,1\r\n");  // page 2 is not on the disk yet

    if (ending == Ending::kTerminalClosed) {
      window.close_terminal();
      ASSERT_TRUE(wait_gone(window.pid()));
    } else {
      const int signal = ending == Ending::kHungUp ? SIGHUP : SIGTERM;
      ASSERT_EQ(::kill(window.pid(), signal), 0);
      EXPECT_EQ(window.session().wait_exit(), 128 + signal) << window.session().dump();
      EXPECT_EQ(window.session().row(1), "Tallowaybook Terminated");
    }
    EXPECT_EQ(con::file_bytes(dir.file("ABC.grd")), "2,2\r\n");
    EXPECT_EQ(con::file_bytes(dir.file("ABC.nam")).substr(0, 18), "SMITH             ");
    const std::string marks = con::file_bytes(dir.file("ABC.mrk"));
    ASSERT_EQ(marks.size(), 20u * 525);
    EXPECT_EQ(marks.substr(10 * 525 + 25, 5), "85   ");
  }
}

}  // namespace
}  // namespace faults
