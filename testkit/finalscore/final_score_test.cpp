/*
 * Drives run_final_score with scripted keys and checks the screen, the bell and the bytes of
 * EVAL.DAT. A script alternates keys with callbacks, and a callback sees the screen as the keys
 * before it have left it. Scripts are queued first and run() then plays them, so expectations
 * written after run() see the state at the end. Tests put an EVAL.DAT in place or let the dialogue
 * write one, and some change the file in mid-run to show when it is read again.
 */
#include "testkit/finalscore/final_score.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/colours.h"
#include "console/keys.h"
#include "testkit/shell/prompts.h"
#include "testkit/shell/testing.h"

namespace kestro {
namespace {

using testing::KestroTest;
using testing::trimmed_row;

const std::string kChoiceHint = "[ Press Key of Your Choice ]";
const std::string kOkHint = "[ Press <Y> if This is OK, <N> if Not ]";
const std::string kNoDataFile =
    "Data file EVAL.DAT does not exist or is empty.  Use 'Create Data File' option.";
// 60 to pass, homework 10, two quizzes of 10, two tests of 20, final exam 30. The zeros fill each
// list of weights up to ten.
const std::string kExampleLine = "60,10,2,10,10,0,0,0,0,0,0,0,0,2,20,20,0,0,0,0,0,0,0,0,30\r\n";

// EVAL.DAT of a course with the given passing score, homework weight, final exam weight and
// no quizzes or tests.
std::string homework_course(int passing, const std::string& homework, const std::string& final) {
  // The weights are passed as text, so that a test controls the exact spelling in the file, such
  // as .01 or 1E-40.
  std::string line = std::to_string(passing) + "," + homework + ",0";
  for (int i = 0; i < 10; ++i) line += ",0";
  line += ",0";
  for (int i = 0; i < 10; ++i) line += ",0";
  return line + "," + final + "\r\n";
}

// The text between the arrows of a note line, padded to its width.
std::string note(const std::string& text) {
  // The text must not be longer than 74 characters, since the unsigned subtraction would wrap
  // around.
  return "«" + text + std::string(74 - text.size(), ' ') + "»";
}

using End = testing::Ended;

// The inherited constructors let a derived fixture hand a disk of its own to KestroTest.
class FinalScoreTest : public KestroTest {
 protected:
  using KestroTest::KestroTest;
  // The result tells whether the module returned by itself or was still asking for keys when the
  // script ran out.
  End run() { return testing::run_function(run_final_score, k); }
  // Choice 1 with one homework grade; `check` looks at the result screen, whose key 2 leaves.
  void compute_with_homework(const std::string& grade, const std::function<void()>& check) {
    // Each call is a complete run from the module menu to the main menu, so one test can make
    // several calls in a row. EVAL.DAT must hold a homework weight and no quizzes or tests,
    // otherwise the keys would answer other questions.
    h.keys.type("1" + grade + "\r").then(check).type("2");
    EXPECT_EQ(run(), End::kReturned);
  }
};

TEST_F(FinalScoreTest, TheModuleMenu) {
  // Queued before any key, so it looks at the menu as first drawn.
  h.keys.then([&] {
    EXPECT_EQ(row(1), std::string(14, ' ') + "║  Final Exam Score Needed To Pass Course  ║");
    EXPECT_EQ(h.fore_at(1, 15), con::kYellow);
    EXPECT_EQ(h.back_at(1, 15), con::kGreen);
    EXPECT_EQ(row(4), "This module computes the score a student needs on a final exam to pass");
    EXPECT_EQ(row(8), "data file or you wish to change the data file, press choice <2>.");
    EXPECT_EQ(row(11),
              std::string(12, ' ') + "<1>  Compute Score Needed on Final Exam to Pass Course");
    EXPECT_EQ(row(13), std::string(12, ' ') + "<2>  Create or Change Data File");
    EXPECT_EQ(row(15), std::string(12, ' ') + "<3>  View Weightings in Current Data File");
    EXPECT_EQ(row(17), std::string(12, ' ') + "<4>  Go to Main Menu");
    EXPECT_EQ(row(24), kChoiceHint);
  });
  // The x is not among the choices: it costs one bell and leaves the menu waiting for the 4.
  h.keys.type("x4");
  EXPECT_EQ(run(), End::kReturned);
  EXPECT_EQ(bells(), 1);
  EXPECT_TRUE(blank_rows(1, 25));
}

TEST_F(FinalScoreTest, CreatesTheExampleCourseAndComputesTheScoreNeeded) {
  h.keys.type("2").then([&] {
    EXPECT_EQ(row(1), "Most teachers use 4 types of tools to evaluate a student:  homework,");
    EXPECT_EQ(row(6), "file on this disk so that you don't have to be asked again.");
    EXPECT_EQ(row(24), "[ Press Any Key to Continue ]");
  });
  h.keys.type(" ").then([&] { EXPECT_EQ(row(1), "What is the PASSING SCORE for the course?"); });
  h.keys.type("60\r").then([&] {
    EXPECT_EQ(row(1), "Do you use HOMEWORK as part of the course grade?");
    EXPECT_EQ(row(24), "[ Press <Y> for Yes, <N> for No ]");
  });
  h.keys.type("y").then([&] {
    EXPECT_EQ(row(1), "What percent of the total course grade does the HOMEWORK grade");
    EXPECT_EQ(row(3), "constitute?");
    EXPECT_EQ(row(24), "[ Ex:  Enter 12% as 12, 13.5% as 13.5 (no percent sign) ]");
  });
  h.keys.type("10\r").then([&] {
    EXPECT_EQ(row(1), "Do you use QUIZZES (as opposed to major tests) as part of the");
    EXPECT_EQ(row(2), "course grade?");
  });
  h.keys.type("Y").then([&] { EXPECT_EQ(row(1), "How many QUIZZES do you give (Max = 10)?"); });
  h.keys.type("11\r").then([&] {
    EXPECT_EQ(bells(), 1);  // more than 10: asked again on a cleared screen
    EXPECT_EQ(row(1), "How many QUIZZES do you give (Max = 10)?");
    EXPECT_TRUE(blank_rows(2, 25));
  });
  h.keys.type("2\r").then([&] {
    EXPECT_EQ(row(1), "I will now ask you for the weight (i.e., percent of course grade)");
    EXPECT_EQ(row(2), "of each individual QUIZ.  Enter a numeral without the percent");
    EXPECT_EQ(row(3), "sign.  Ex:  Enter 10% as 10, 12.5% as 12.5");
    EXPECT_EQ(row(5), "       Weight of Quiz # 1 ?");
  });
  // The second question is on row 7, because Enter and one more line end leave row 6 blank.
  h.keys.type("10\r").then([&] { EXPECT_EQ(row(7), "       Weight of Quiz # 2 ?"); });
  h.keys.type("10\r").then([&] {
    EXPECT_EQ(row(1), "Verify the weight of 2 quizzes:  20 %");
    EXPECT_EQ(row(24), kOkHint);
  });
  h.keys.type("Y").then([&] {
    EXPECT_EQ(row(1), "Do you use major TESTS (other than a final exam) as part of the");
  });
  h.keys.type("Y2\r").then([&] {
    EXPECT_EQ(row(2), "of each individual TEST.  Enter a number without the percent");
    EXPECT_EQ(row(3), "sign, e.g., enter 25% as 25, 27.5% as 27.5");
    EXPECT_EQ(row(5), "       Weight of Test # 1 ?");
  });
  h.keys.type("20\r20\r").then([&] { EXPECT_EQ(row(1), "Verify the weight of 2 tests:  40 %"); });
  h.keys.type("y").then([&] {
    EXPECT_EQ(row(1), "Weight of HOMEWORK :  10 %");
    EXPECT_EQ(row(3), "Weight of QUIZZES  :  20 %");
    EXPECT_EQ(row(5), "Weight of TESTS    :  40 %");
    EXPECT_EQ(row(7), std::string(20, ' ') + "------");
    // 10 + 20 + 40, the weights that precede the final exam.
    EXPECT_EQ(row(9), std::string(21, ' ') + " 70 %");
    EXPECT_EQ(row(12), "Thus, final exam counts for 30 % of course grade.");
    EXPECT_EQ(row(15), "Verify the above information.");
    EXPECT_EQ(row(24), kOkHint);
  });
  // Written and back at the module menu; then the computation for one student.
  h.keys.type("Y").then([&] {
    // Checked after the final Y, the first moment at which the file may exist.
    EXPECT_EQ(con::file_bytes("EVAL.DAT"), kExampleLine);
    EXPECT_EQ(row(17), std::string(12, ' ') + "<4>  Go to Main Menu");
  });
  h.keys.type("1").then([&] { EXPECT_EQ(row(1), "Grade for HOMEWORK?"); });
  h.keys.type("80\r").then([&] {
    EXPECT_EQ(row(1), "Grade for QUIZ # 1 ?");
    EXPECT_TRUE(blank_rows(2, 25));
  });
  h.keys.type("70\r").then([&] { EXPECT_EQ(row(1), "Grade for QUIZ # 2 ?"); });
  h.keys.type("90\r50\r").then([&] { EXPECT_EQ(row(1), "Grade for TEST # 2 ?"); });
  h.keys.type("60\r").then([&] {
    // 80, 70, 90, 50 and 60 earn 8 + 7 + 9 + 10 + 12 = 46 points; the 14 still missing, divided by
    // 0.30, make 46.67.
    EXPECT_EQ(row(1), "Score Needed on Final Exam to Pass Course:  47");
    EXPECT_EQ(h.back_at(1, 45), con::kLightGrey);  // the score in black on light grey
    EXPECT_TRUE(blank_rows(2, 16));                // no note
    EXPECT_EQ(row(17), "Choose Action:");
    EXPECT_EQ(row(19), "      <1>  Repeat For Another Student");
    EXPECT_EQ(row(21), "      <2>  Go to Main Menu");
    EXPECT_EQ(row(24), kChoiceHint);
  });
  // Another student: the file is read again before the questions.
  h.keys.type("x1").then([&] { EXPECT_EQ(row(1), "Grade for HOMEWORK?"); });
  // 10 + 10 + 10 + 15 + 15 = 60 points already reach the passing score, so 0 is needed.
  h.keys.type("100\r100\r100\r75\r75\r").then([&] {
    EXPECT_EQ(row(1), "Score Needed on Final Exam to Pass Course:  0");
  });
  h.keys.type("2");
  EXPECT_EQ(run(), End::kReturned);
  // One bell for the count of 11, one for the x at the result screen.
  EXPECT_EQ(bells(), 2);
  EXPECT_TRUE(blank_rows(1, 25));
}

TEST_F(FinalScoreTest, AVerificationRejectedReplacesTheEarlierWeights) {
  // 2 quizzes declared and rejected, then 1 quiz; No to tests; 0.5 homework written as .5.
  h.keys.type("2 75\rY.5\rY2\r10\r10\rN1\r12.5\r").then([&] {
    EXPECT_EQ(row(1), "Verify the weight of 1 quiz:  12.5 %");
  });
  // 0.5 + 12.5 = 13 leaves 87. The tests were answered with No and add nothing.
  h.keys.type("YN").then([&] {
    EXPECT_EQ(row(3), "Weight of QUIZZES  :  12.5 %");
    EXPECT_EQ(row(5), "Weight of TESTS    :  0 %");
    EXPECT_EQ(row(12), "Thus, final exam counts for 87 % of course grade.");
  });
  h.keys.type("Y4");
  EXPECT_EQ(run(), End::kReturned);
  // The second quiz weight is 0 and not the 10 typed in the rejected round.
  EXPECT_EQ(con::file_bytes("EVAL.DAT"),
            "75,.5,1,12.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,87\r\n");
}

class FinalScoreOnAFaultyDisk : protected testing::FaultDisk, public FinalScoreTest {
 protected:
  // The disk can be passed on here because FaultDisk is the first base and is therefore
  // constructed before FinalScoreTest.
  FinalScoreOnAFaultyDisk() : FinalScoreTest(disk) {}
};

// EVAL.DAT that cannot be written (the new line is longer than the old, and the disk has no
// room; or the disk is write-protected): the dialogue says so and the file keeps its bytes,
// or stays absent. The weightings typed stay in force for the view and the computation,
// until a declaration is written.
TEST_F(FinalScoreOnAFaultyDisk, WeightingsThatCannotBeWrittenAreToldAndKept) {
  // This line takes 54 bytes and the new one 57, so replacing it needs room that the full disk
  // does not have.
  const std::string old_line = homework_course(60, "0", "100");
  const std::string new_line = "75,.5,1,12.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,87\r\n";
  // The last three keys accept the quiz total, say No to tests and verify the summary, which is
  // what starts the writing.
  const char* const declare = "2 75\rY.5\rY1\r12.5\rYNY";  // homework .5, one quiz of 12.5
  const struct {
    const char* what;
    bool file_before;
    bool read_only;
  } cases[] = {
      {"a full disk", true, false},
      {"a write-protected disk", true, true},
      {"no file and a full disk", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The disk of the previous case is still faulty, so it is healed before the starting file is
    // set up. The new fault is switched on after that.
    disk.heal();
    std::filesystem::remove("EVAL.DAT");
    if (c.file_before) con::put_file("EVAL.DAT", old_line);
    // Weightings kept from the previous case would otherwise still be in force in this one.
    k.unsaved_weightings.reset();
    c.read_only ? disk.set_read_only(true) : disk.set_free_bytes(0);
    // The bells add up over the cases, so each case compares with its own starting count.
    const long bells_before = bells();
    h.keys.type(declare).then([&] {
      EXPECT_EQ(row(1), "Writing Data File EVAL.DAT to Disk...");
      EXPECT_EQ(row(3),
                "Data file EVAL.DAT could not be written.  The weightings stay until you quit.");
      EXPECT_EQ(row(24), "[ Press Any Key to Continue ]");
      EXPECT_EQ(bells(), bells_before + 1);
    });
    h.keys.type(" ").then(
        [&] { EXPECT_EQ(row(17), std::string(12, ' ') + "<4>  Go to Main Menu"); });
    // Choice 3 reads the weightings again, yet shows the 75 just typed and not the 60 of the old
    // file.
    h.keys.type("3").then([&] {
      EXPECT_EQ(row(4), "Passing Score for the Course    :   75");
      EXPECT_EQ(row(9), "Weight of QUIZZES ( 1 )         :   12.5  %");
      EXPECT_EQ(row(13), "Weight of FINAL EXAM            :   87  %");
    });
    h.keys.type(" 1").then([&] { EXPECT_EQ(row(1), "Grade for HOMEWORK?"); });
    h.keys.type("100\r").then([&] { EXPECT_EQ(row(1), "Grade for QUIZ # 1 ?"); });
    // 100 at .5 % and 80 at 12.5 % give 0.5 + 10 = 10.5 points. The missing 64.5, divided by 0.87,
    // make 74.1.
    h.keys.type("80\r").then(
        [&] { EXPECT_EQ(row(1), "Score Needed on Final Exam to Pass Course:  74"); });
    h.keys.type("2");
    EXPECT_EQ(run(), End::kReturned);
    // A failed write must neither remove an existing file nor leave a new one behind.
    EXPECT_EQ(std::filesystem::exists("EVAL.DAT"), c.file_before);
    if (c.file_before) {
      EXPECT_EQ(con::file_bytes("EVAL.DAT"), old_line);
    }
  }
  // Room again: the next declaration is written, and the file is what is read from then on.
  disk.heal();
  // The old line is put back from inside the callback, after the dialogue has written its own. The
  // file and the weightings typed now differ, and the view that follows shows which of them is
  // used.
  h.keys.type(declare).then([&] {
    EXPECT_EQ(con::file_bytes("EVAL.DAT"), new_line);
    EXPECT_EQ(row(17), std::string(12, ' ') + "<4>  Go to Main Menu");
    con::put_file("EVAL.DAT", old_line);
  });
  // 60 comes from the file. A 75 here would mean that the weightings kept after the failed writes
  // still took precedence.
  h.keys.type("3").then([&] { EXPECT_EQ(row(4), "Passing Score for the Course    :   60"); });
  h.keys.type(" 4");
  EXPECT_EQ(run(), End::kReturned);
}

TEST_F(FinalScoreTest, NoToQuizzesAfterAFileWithQuizzesWritesCountZero) {
  con::put_file("EVAL.DAT", "60,10,3,10,10,10,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,60\r\n");
  // Key 3 first loads the three quizzes into memory, so the No in the dialogue has to clear values
  // that are really there. Then come No to homework, No to quizzes and one test of 20.
  h.keys.type("3 2 60\rNNY1\r20\rY").then([&] {
    EXPECT_EQ(row(12), "Thus, final exam counts for 80 % of course grade.");
  });
  h.keys.type("Y4");
  EXPECT_EQ(run(), End::kReturned);
  // Both the quiz count and the ten weights after it are 0; nothing of the old 10,10,10 remains.
  EXPECT_EQ(con::file_bytes("EVAL.DAT"),
            "60,0,0,0,0,0,0,0,0,0,0,0,0,1,20,0,0,0,0,0,0,0,0,0,80\r\n");
}

TEST_F(FinalScoreTest, PrecedingWeightsAbove100AreRefusedAndTheDialogueStartsAgain) {
  con::put_file("EVAL.DAT", kExampleLine);
  // Homework 50, one quiz of 30 and one test of 25 add up to 105.
  h.keys.type("2 60\rY50\rY1\r30\rYY1\r25\rY").then([&] {
    EXPECT_EQ(row(5), "Weight of TESTS    :  25 %");
    EXPECT_EQ(row(9), "Combined weight of evaluation tools preceding the final exceeds 100%.");
    EXPECT_EQ(row(10), "Press <Esc> to go to Main Menu, any other key to re-do weightings.");
    EXPECT_EQ(row(24), "[ Press <Esc> to Go to Main Menu, Any Other Key to Continue ]");
  });
  h.keys.type(" ").then([&] { EXPECT_EQ(row(1), "What is the PASSING SCORE for the course?"); });
  // The run ends inside the dialogue, at the passing score question, because the script has no
  // more keys.
  EXPECT_EQ(run(), End::kScriptEnded);
  EXPECT_EQ(con::file_bytes("EVAL.DAT"), kExampleLine);  // never confirmed: the file is unchanged
}

TEST_F(FinalScoreTest, PrecedingWeightsBeyondTheSingleRangeAreRefused) {
  // Two quiz weights of -3E+38 add up to minus infinity: the final exam would count for an
  // infinite weight that EVAL.DAT cannot hold.
  con::put_file("EVAL.DAT", kExampleLine);
  // The sum of -6E+38 lies outside the single range of about 3.4E+38. Minus infinity is not above
  // 100, so the comparison alone would let it through and the separate test for infinity has to
  // catch it.
  h.keys.type("2 60\rNY2\r-3e38\r-3e38\rYN").then([&] {
    EXPECT_EQ(row(3), "Weight of QUIZZES  : -INF %");
    EXPECT_EQ(row(9), "Combined weight of evaluation tools preceding the final exceeds 100%.");
    EXPECT_EQ(row(24), "[ Press <Esc> to Go to Main Menu, Any Other Key to Continue ]");
  });
  // The Y counts as any other key here and does not accept the weights.
  h.keys.type("Y").then([&] { EXPECT_EQ(row(1), "What is the PASSING SCORE for the course?"); });
  EXPECT_EQ(run(), End::kScriptEnded);
  EXPECT_EQ(con::file_bytes("EVAL.DAT"), kExampleLine);
}

TEST_F(FinalScoreTest, ViewPutsTheColonsInColumn33) {
  // Ten quizzes and two tests, so that a two-digit and a one-digit count are both lined up. Nine
  // weights of 1 and one of 1.5 make 10.5.
  con::put_file("EVAL.DAT", "60,10,10,1,1,1,1,1,1,1,1,1,1.5,2,20,20,0,0,0,0,0,0,0,0,20.5\r\n");
  h.keys.type("3").then([&] {
    EXPECT_EQ(row(1), std::string(11, ' ') + " Weightings Of Evaluation Elements");
    EXPECT_EQ(h.back_at(1, 12), con::kLightGrey);
    EXPECT_EQ(row(4), "Passing Score for the Course    :   60");
    // Column 37 holds the first digit of the passing score.
    EXPECT_EQ(h.fore_at(4, 37), con::kLightRed);
    EXPECT_EQ(h.back_at(4, 37), con::kBlue);
    EXPECT_EQ(row(7), "Weight of HOMEWORK              :   10  %");
    EXPECT_EQ(row(9), "Weight of QUIZZES ( 10 )        :   10.5  %");
    EXPECT_EQ(row(11), "Weight of TESTS   ( 2 )         :   40  %");
    EXPECT_EQ(row(13), "Weight of FINAL EXAM            :   20.5  %");
    EXPECT_EQ(row(15), std::string(34, ' ') + "-------");
    // 10 + 10.5 + 40 + 20.5 = 81: a total other than 100 is shown without a message.
    EXPECT_EQ(row(17), "Total Weight (should = 100)     :  81  %");
    EXPECT_EQ(row(20), "");
    EXPECT_EQ(row(24), "[ Press Any Key to Continue ]");
    // Index 32 is column 33, as the string counts from 0.
    for (int r : {4, 7, 9, 11, 13, 17}) EXPECT_EQ(row(r)[32], ':') << "row " << r;
  });
  h.keys.type(" 4");
  EXPECT_EQ(run(), End::kReturned);
}

TEST_F(FinalScoreTest, MissingWeightingsAreToldAtTheViewAndTheComputation) {
  // There is no EVAL.DAT yet, so every weight in the total is 0.
  h.keys.type("3").then([&] {
    EXPECT_EQ(row(17), "Total Weight (should = 100)     :  0  %");
    EXPECT_EQ(row(20), kNoDataFile);
  });
  // The message follows the choice directly, without a question for a grade before it.
  h.keys.type(" 1").then([&] {
    EXPECT_EQ(row(1), kNoDataFile);
    EXPECT_EQ(row(24), "[ Press Any Key to Continue ]");
  });
  // A course graded on the final exam alone counts as missing too.
  h.keys.type(" ").then([&] {
    // The module menu is back, so the file put in place here is what the next choice 1 reads.
    EXPECT_EQ(row(24), kChoiceHint);
    con::put_file("EVAL.DAT", homework_course(60, "0", "100"));
  });
  h.keys.type("1").then([&] { EXPECT_EQ(row(1), kNoDataFile); });
  h.keys.type(" 4");
  EXPECT_EQ(run(), End::kReturned);
}

TEST_F(FinalScoreTest, NotesForScoresBeyondTheScaleAndForZero) {
  // Homework and final exam at 50 % each: the score needed is 120 - the homework grade.
  con::put_file("EVAL.DAT", homework_course(60, "50", "50"));
  const std::string beyond =
      note(" Note:  Score Needed theoretically may be greater than 100 or less than 0 ");
  // 15 earns 7.5 of the 60 points; 52.5 / 0.5 = 105.
  compute_with_homework("15", [&] {
    EXPECT_EQ(row(1), "Score Needed on Final Exam to Pass Course:  105");
    EXPECT_EQ(row(14), beyond);
    EXPECT_TRUE(blank_rows(2, 13));
  });
  // 130 earns 65 points, 5 more than needed, hence -10. The minus sign takes the place of the
  // leading blank.
  compute_with_homework("130", [&] {
    EXPECT_EQ(row(1), "Score Needed on Final Exam to Pass Course: -10");
    EXPECT_EQ(row(14), beyond);
  });
  // Exactly 0 gets its own note on rows 10 to 13, and the one for scores beyond the scale on row
  // 14 stays away.
  compute_with_homework("120", [&] {
    EXPECT_EQ(row(1), "Score Needed on Final Exam to Pass Course:  0");
    EXPECT_EQ(row(10),
              note(" Note:  Although Score Needed may theoretically be zero, use other values "));
    EXPECT_EQ(row(13),
              note(" fact those that you really wish to designate (use 'View Weightings').    "));
    EXPECT_EQ(row(14), "");
  });
  // This case and the next show that a half goes to the even neighbour: 62.5 becomes 62, while
  // 63.5 becomes 64.
  compute_with_homework("57.5", [&] {
    EXPECT_EQ(row(1), "Score Needed on Final Exam to Pass Course:  62");  // 62.5
  });
  compute_with_homework("56.5", [&] {
    EXPECT_EQ(row(1), "Score Needed on Final Exam to Pass Course:  64");  // 63.5
  });
}

TEST_F(FinalScoreTest, AFinalExamWeightOfZeroShowsWhetherTheCourseIsPassed) {
  con::put_file("EVAL.DAT", homework_course(60, "100", "0"));
  // Homework counts for 100 %, so the grade of 70 is also the number of points, and 70 >= 60 is a
  // pass.
  compute_with_homework("70", [&] {
    EXPECT_EQ(row(1), "Score Needed on Final Exam to Pass Course:  --");
    EXPECT_EQ(row(10),
              note(" Note:  The final exam counts for 0% of the course grade, so no score on"));
    EXPECT_EQ(row(11), note(" it changes the course score.  The other grades give 70 points,"));
    EXPECT_EQ(row(12), note(" and the passing score is 60 - passed, whatever the final score is."));
    EXPECT_EQ(row(17), "Choose Action:");
  });
  // Half a point short of 60: the points are compared unrounded, so this is not a pass.
  compute_with_homework("59.5", [&] {
    EXPECT_EQ(row(12),
              note(" and the passing score is 60 - not passed, whatever the final score is."));
  });
  // The longest passing score still fits between the arrows.
  con::put_file("EVAL.DAT", homework_course(10000, "100", "0"));
  compute_with_homework("70", [&] {
    EXPECT_EQ(row(12),
              note(" and the passing score is 10000 - not passed, whatever the final score is."));
  });
}

TEST_F(FinalScoreTest, ScoresBeyondTheIntegerRangeAreShownAndTooSmallWeightsAreTold) {
  // With no points from homework, all 100 have to come from a weight of .01 %: 100 / .01 * 100 =
  // 1000000.
  con::put_file("EVAL.DAT", homework_course(100, "99.99", ".01"));
  compute_with_homework("0", [&] {
    EXPECT_EQ(row(1), "Score Needed on Final Exam to Pass Course:  1000000");
    EXPECT_EQ(row(14),
              note(" Note:  Score Needed theoretically may be greater than 100 or less than 0 "));
  });
  // 32767 points at a weight of 1E-40 % would need a score of about 3.3E+46, more than a single
  // can hold, so the result has no value. The weight is not 0, which is why the note differs from
  // the one for 0 %.
  con::put_file("EVAL.DAT", homework_course(32767, "1", "1E-40"));
  compute_with_homework("0", [&] {
    EXPECT_EQ(row(1), "Score Needed on Final Exam to Pass Course:  --");
    EXPECT_EQ(row(10),
              note(" Note:  The final exam weight in EVAL.DAT is too small to compute a score."));
  });
}

}  // namespace
}  // namespace kestro
