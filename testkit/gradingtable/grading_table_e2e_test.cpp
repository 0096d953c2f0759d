// The easy grading table in a real terminal: ten items by wrong answers, back to the menu.
#include "tests/e2e/kestro_session.h"

namespace e2e {
namespace {

using GradingTableE2eTest = KestroSession;

// Follows one table from the menu letter to the closing key. Ten items fill two rows of five, so
// no page pause comes between the choice of "w" and the closing prompt.
TEST_F(GradingTableE2eTest, TenItemsByWrongAnswersThenTheMainMenu) {
  session->send_keys({"e"});
  expect_row(5, "Number of Items on the Exam?");
  EXPECT_EQ(session->row(1), std::string(26, ' ') + "║ EASY GRADING TABLE ║");
  session->send_text("10\r");
  expect_row(1, "Print Table by Number Of:");
  session->send_keys({"w"});
  // The closing prompt is written after the whole table, so once it shows, the rows above it are
  // complete.
  expect_row(24, "[ Press Any Key to Go to Main Menu ]");
  EXPECT_EQ(session->row(1),
            "╔══════════════╣      EASY GRADING TABLE  --  10 ITEMS      ╠══════════════╗");
  EXPECT_EQ(session->row(4),
            "║    1    90   ║    2    80   ║    3    70   ║    4    60   ║    5    50   ║");
  EXPECT_EQ(session->row(5),
            "║    6    40   ║    7    30   ║    8    20   ║    9    10   ║   10     0   ║");
  EXPECT_EQ(session->row(6),
            "╚══════════════╩══════════════╩══════════════╩══════════════╩══════════════╝");
  session->send_keys({"Space"});
  expect_main_menu();
  quit();
}

}  // namespace
}  // namespace e2e
