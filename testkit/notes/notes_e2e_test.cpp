// The notes in a real terminal: every page in order, then the main menu in the notes' colours.
#include "tests/e2e/kestro_session.h"

namespace e2e {
namespace {

using NotesE2eTest = KestroSession;

TEST_F(NotesE2eTest, AllSevenPagesThenTheMainMenu) {
  session->send_keys({"n"});
  expect_row(5, "This program is designed to simplify many of the tasks associated with grading");
  EXPECT_EQ(session->row(2), std::string(24, ' ') + " <<<   KESTRO!   >>>");
  const std::vector<std::string> first_rows{
      "EASY GRADING TABLE:",
      "STATISTICS AND SCORE DISTRIBUTION:",
      "When you receive the disk, the grade ranges will have been set to:",
      "ITEM ANALYSIS:",
      "FINAL SCORE TO PASS COURSE:",
      "A NOTE ON PERCENTAGES:"};
  for (const std::string& first_row : first_rows) {
    expect_row(24, "[ Press Any Key to Continue ]");
    session->send_keys({"Space"});
    expect_row(1, first_row);
  }
  expect_row(24, "[ Press Any Key to Go to Main Menu ]");
  session->send_keys({"Enter"});
  expect_main_menu();
  const std::vector<StyledCell> heading = session->styled_row(1);
  EXPECT_EQ(heading[35].glyph, "M");
  EXPECT_EQ(heading[35].fore, 15);  // bright white: the colours the notes left
  quit();
}

}  // namespace
}  // namespace e2e
