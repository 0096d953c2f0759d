// Item analysis in a real terminal: the worked example through one item, back to the menu.
#include "tests/e2e/kestro_session.h"

namespace e2e {
namespace {

using ItemAnalysisE2eTest = KestroSession;

TEST_F(ItemAnalysisE2eTest, OneItemOfTheWorkedExampleThenTheMainMenu) {
  session->send_keys({"d"});
  expect_row(4, "What is the Total Number of Tests You Wish to Process?");
  session->send_text("30\r");
  expect_row(16, "<5>  Some other size");
  // Key 2 picks 27 %, and 27 % of 30 is 8.1, so the groups hold 8.
  session->send_keys({"2"});
  expect_row(11, "the Upper and Lower Groups :  8");
  session->send_keys({"Space"});
  expect_row(1, "Do ALL of the items on your exam have the SAME number of choices?");
  session->send_keys({"y"});
  expect_row(1, "Number of Choices Per Item?");
  session->send_text("4\r");
  expect_row(6, "Answering Item Correctly?");
  // The title's 25 characters and 44 blanks put the choices at column 70; the analysis title below
  // has 23 and needs 46 blanks to reach the same column.
  EXPECT_EQ(session->row(1), "Data Entry For Item #   1" + std::string(44, ' ') + " 4 Choices");
  EXPECT_EQ(session->row(24), "[ Enter <F> if Finished (or to Go to Main Menu) ]");
  // Index 2 skips the two blanks that lead the label.
  EXPECT_EQ(session->styled_row(6)[2].back, 1);  // the TOTAL label highlighted on red
  EXPECT_NE(session->styled_row(8)[2].back, 1);
  session->send_text("18\r");
  expect_row(8, "UPPER GROUP Answering Item Correctly?");
  EXPECT_EQ(session->styled_row(8)[2].back, 1);
  session->send_text("7\r");
  expect_row(10, "LOWER GROUP Answering Item Correctly?");
  session->send_text("2\r");
  expect_row(12, "Suggested Evaluation:  Excellent Discriminating Power");
  EXPECT_EQ(session->row(1), "Analysis For Item #   1" + std::string(46, ' ') + " 4 Choices");
  // 60 - 40 / 3 = 46.67, shown as a whole number.
  EXPECT_EQ(session->row(4), "Corrected Difficulty Index:  47");
  EXPECT_EQ(session->row(6), "Suggested Satisfactory Range for Item of 4 Choices:  35 - 85");
  // (7 - 2) / 8 = 0.625, shown with two decimals.
  EXPECT_EQ(session->row(10), "Discriminability Index:  0.63");
  EXPECT_EQ(session->row(24), "[ Press <Esc> to Go to Main Menu, Any Other Key to Continue ]");
  // Another key here would open the data entry of item 2 instead of the menu.
  session->send_keys({"Escape"});
  expect_main_menu();
  quit();
}

}  // namespace
}  // namespace e2e
