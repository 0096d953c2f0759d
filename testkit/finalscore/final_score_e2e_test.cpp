// The final score to pass in a real terminal: EVAL.DAT declared for the example course, the
// score one student needs computed from it, back to the main menu.
#include "tests/e2e/kestro_session.h"

namespace e2e {
namespace {

using FinalScoreE2eTest = KestroSession;

// Declares a course and computes one score in a single session, so the computation works on the
// file the dialogue has just written. The row expected before each input ties the keys to the
// screen they are meant for.
TEST_F(FinalScoreE2eTest, CreatesEvalDatAndComputesTheScoreNeeded) {
  session->send_keys({"f"});
  expect_row(17, "<4>  Go to Main Menu");
  EXPECT_EQ(session->row(1), std::string(14, ' ') + "║  Final Exam Score Needed To Pass Course  ║");
  session->send_keys({"2"});
  expect_row(24, "[ Press Any Key to Continue ]");
  session->send_keys({"Space"});
  expect_row(1, "What is the PASSING SCORE for the course?");
  session->send_text("60\r");
  expect_row(1, "Do you use HOMEWORK as part of the course grade?");
  session->send_keys({"y"});
  expect_row(3, "constitute?");
  session->send_text("10\r");
  expect_row(1, "Do you use QUIZZES");
  session->send_keys({"y"});
  expect_row(1, "How many QUIZZES do you give (Max = 10)?");
  session->send_text("2\r");
  expect_row(5, "Weight of Quiz # 1 ?");
  // Two answers in one go, one for each quiz; \r is the Enter key.
  session->send_text("10\r10\r");
  expect_row(1, "Verify the weight of 2 quizzes:  20 %");
  session->send_keys({"y"});
  expect_row(1, "Do you use major TESTS");
  session->send_keys({"y"});
  expect_row(1, "How many TESTS do you give (Max = 10)?");
  session->send_text("2\r");
  expect_row(5, "Weight of Test # 1 ?");
  session->send_text("20\r20\r");
  expect_row(1, "Verify the weight of 2 tests:  40 %");
  session->send_keys({"y"});
  // 100 - (10 + 20 + 40) = 30.
  expect_row(12, "Thus, final exam counts for 30 % of course grade.");
  session->send_keys({"y"});
  expect_row(17, "<4>  Go to Main Menu");
  // The line holds the passing score, the homework weight, the quiz count with ten weights, the
  // test count with ten weights, and the final exam weight. Unused weights are written as 0.
  EXPECT_EQ(con::file_bytes(dir.file("EVAL.DAT")),
            "60,10,2,10,10,0,0,0,0,0,0,0,0,2,20,20,0,0,0,0,0,0,0,0,30\r\n");

  session->send_keys({"1"});
  expect_row(1, "Grade for HOMEWORK?");
  session->send_text("80\r");
  expect_row(1, "Grade for QUIZ # 1 ?");
  session->send_text("70\r");
  expect_row(1, "Grade for QUIZ # 2 ?");
  session->send_text("90\r");
  expect_row(1, "Grade for TEST # 1 ?");
  session->send_text("50\r");
  expect_row(1, "Grade for TEST # 2 ?");
  session->send_text("60\r");
  // The grades give 8 + 7 + 9 + 10 + 12 = 46 points. The missing 14 at a weight of 30 % need
  // 46.67, shown as 47.
  expect_row(1, "Score Needed on Final Exam to Pass Course:  47");
  expect_row(21, "<2>  Go to Main Menu");
  // Key 2 on the result screen leads straight to the main menu, not to the module menu.
  session->send_keys({"2"});
  expect_main_menu();
  quit();
}

}  // namespace
}  // namespace e2e
