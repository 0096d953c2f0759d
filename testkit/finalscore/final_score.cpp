/*
 * Runs the module menu and, from the weightings in Kestro, works out the final exam score one
 * student needs. For a computation, read_weightings refreshes the shared weightings, ask_grades
 * turns the typed grades into weighted points, score_needed derives the score and show_result
 * prints it with a note where one applies. The weightings have to be read before the grades,
 * because they decide which grades are asked for. The bool from compute_scores tells
 * run_final_score whether to leave for the main menu or to draw its own menu again.
 */
#include "testkit/finalscore/final_score.h"

#include <string>
#include <vector>

#include "console/numbers.h"
#include "testkit/finalscore/dialogue.h"
#include "testkit/finalscore/score_needed.h"
#include "testkit/finalscore/weightings.h"
#include "testkit/shell/draw.h"
#include "testkit/shell/numeric_entry.h"
#include "testkit/shell/prompts.h"

namespace kestro {

namespace {

using con::print_int;
using con::print_single;

constexpr std::string_view kNoDataFile =
    "Data file EVAL.DAT does not exist or is empty.  Use 'Create Data File' option.";
constexpr int kNoteWidth = 74;  // the text between the two arrows of a note line

void draw_module_menu(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  s.locate(1, 15);
  s.set_colours(con::kYellow, con::kGreen);
  s.write_line(glyph(con::kDoubleVertical) + "  Final Exam Score Needed To Pass Course  " +
               glyph(con::kDoubleVertical));
  s.set_colours(con::kBrightWhite, con::kBlack);
  write_at(s, 4, 1, "This module computes the score a student needs on a final exam to pass");
  write_at(s, 5, 1, "the course.  To make the computation, a data file (EVAL.DAT) which contains");
  write_at(s, 6, 1, "the weightings of the evaluation elements is needed.  If this file has been");
  write_at(s, 7, 1, "created and you wish to use it as is, press choice <1>.  If there is no");
  write_at(s, 8, 1, "data file or you wish to change the data file, press choice <2>.");
  write_at(s, 11, 13, "<1>  Compute Score Needed on Final Exam to Pass Course");
  write_at(s, 13, 13, "<2>  Create or Change Data File");
  write_at(s, 15, 13, "<3>  View Weightings in Current Data File");
  write_at(s, 17, 13, "<4>  Go to Main Menu");
  show_choice_hint(k);
}

// "Weight of QUIZZES ( n )" and the blanks that put the colon in column 33.
std::string count_line(std::string_view label, int count, float total) {
  // The label has 19 characters and print_int puts a blank on both sides of the number. With a
  // count of 2 that is 19 + 3 + 1 + 9 = 32 characters before the colon, with 10 it is 19 + 4 + 1 +
  // 8 = 32.
  const std::string blanks(count <= 9 ? 9 : 8, ' ');
  return std::string(label) + print_int(count) + ")" + blanks + ":  " + print_single(total) + " %";
}

void show_weightings(Kestro& k) {
  con::Screen& s = k.screen;
  const EvaluationWeights& w = k.weightings;
  s.clear();
  s.set_colours(con::kBlack, con::kBrightWhite);
  write_at(s, 1, 12, " Weightings Of Evaluation Elements ");
  s.set_colours(con::kBrightWhite, con::kBlack);
  write_at(s, 4, 1, "Passing Score for the Course    : ");
  s.set_colours(con::kLightRed, con::kBlue);
  s.write(" " + print_int(w.passing_score) + " ");
  s.set_colours(con::kBrightWhite, con::kBlack);
  write_at(s, 7, 1, "Weight of HOMEWORK              :  " + print_single(w.homework_weight) + " %");
  write_at(s, 9, 1, count_line("Weight of QUIZZES (", w.quiz_count, w.quiz_total));
  write_at(s, 11, 1, count_line("Weight of TESTS   (", w.test_count, w.test_total));
  write_at(s, 13, 1,
           "Weight of FINAL EXAM            :  " + print_single(w.final_exam_weight) + " %");
  write_at(s, 15, 35, "-------");
  // The total is shown for the teacher to judge; a sum other than 100 is not refused here.
  const float total = saturated_single(double{w.homework_weight} + w.quiz_total + w.test_total +
                                       w.final_exam_weight);
  write_at(s, 17, 1, "Total Weight (should = 100)     : " + print_single(total) + " %");
  // Weightings that add up to 0 are taken as the sign that there was no file to read.
  if (total == 0) write_at(s, 20, 1, kNoDataFile);
  wait_key_continue(k);
}

// The grades of one list (quizzes or tests), each on row 1 of a cleared screen, added up
// by their weights.
float list_contribution(Kestro& k, std::string_view label, int count,
                        const std::array<float, kMaxWeights + 1>& weights) {
  float sum = 0;
  k.screen.clear();
  // The second bound keeps the index inside the array even if the count is larger than the list.
  for (int i = 1; i <= count && i <= kMaxWeights; ++i) {
    k.screen.write(std::string(label) + print_int(i));
    const float grade = ask_single(k, "");
    // The weight is a percentage, hence the division by 100: grades of 70 and 90 at 10 % each give
    // 7 + 9 = 16 points.
    sum = saturated_single(sum + double{grade} * (double{weights[i]} / 100));
    k.screen.clear();
  }
  return sum;
}

Contributions ask_grades(Kestro& k) {
  const EvaluationWeights& w = k.weightings;
  Contributions c;
  // Tools without weight are skipped and keep the initial value of their contribution. With
  // nothing but zeros in the weightings no question is asked at all.
  if (w.homework_weight > 0) {
    k.screen.clear();
    const float grade = ask_single(k, "Grade for HOMEWORK");
    c.homework = saturated_single(double{w.homework_weight} / 100 * grade);
  }
  if (w.quiz_count > 0)
    c.quiz = list_contribution(k, "Grade for QUIZ #", w.quiz_count, w.quiz_weights);
  if (w.test_count > 0)
    c.test = list_contribution(k, "Grade for TEST #", w.test_count, w.test_weights);
  return c;
}

// Writes note lines from `row`, each between angle quotes « and », padded to one width.
void write_note(con::Screen& s, int row, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // Longer text is cut and shorter text filled up with blanks, so the closing arrows stand in
    // one column.
    std::string text = line.substr(0, kNoteWidth);
    text.resize(kNoteWidth, ' ');
    write_at(s, row++, 1, glyph(con::kAngleLeft) + text + glyph(con::kAngleRight));
  }
}

// The notes shown when no score on the final exam can make the difference.
void write_no_score_note(Kestro& k, const ScoreNeeded& needed, const Contributions& c) {
  const EvaluationWeights& w = k.weightings;
  // Here the final exam has a weight, but no score could be computed from it. The other case
  // handled below is a weight of 0.
  if (needed.kind == ScoreNeeded::kNoValue) {
    write_note(k.screen, 10,
               {" Note:  The final exam weight in EVAL.DAT is too small to compute a score.",
                " Check the weightings in that file (use 'View Weightings')."});
    return;
  }
  const float course = saturated_single(double{c.homework} + c.quiz + c.test);
  // Reaching the passing score exactly counts as passed.
  const bool passed = course >= w.passing_score;
  write_note(
      k.screen, 10,
      {" Note:  The final exam counts for 0% of the course grade, so no score on",
       " it changes the course score.  The other grades give" + print_single(course) + "points,",
       " and the passing score is" + print_int(w.passing_score) +
           (passed ? "- passed, whatever the final score is."
                   : "- not passed, whatever the final score is."),
       " Check the weightings in EVAL.DAT (use 'View Weightings')."});
}

void show_result(Kestro& k, const ScoreNeeded& needed, const Contributions& c) {
  con::Screen& s = k.screen;
  s.clear();
  s.write("Score Needed on Final Exam to Pass Course: ");
  s.set_colours(con::kBlack, con::kBrightWhite);
  s.write_line(needed.kind == ScoreNeeded::kValue ? print_single(needed.value) : " -- ");
  s.set_colours(con::kBrightWhite, con::kBlack);
  // The order of the tests matters: value is looked at only when the kind says that there is one.
  // Scores from just above 0 up to and including 100 get no note.
  if (needed.kind != ScoreNeeded::kValue) {
    write_no_score_note(k, needed, c);
  } else if (needed.value > 100 || needed.value < 0) {
    write_note(s, 14,
               {" Note:  Score Needed theoretically may be greater than 100 or less than 0 "});
  } else if (needed.value == 0) {
    write_note(s, 10,
               {" Note:  Although Score Needed may theoretically be zero, use other values ",
                " to validate this function.  If 0 keeps repeating, check that the data    ",
                " file EVAL.DAT is on the disk and that the weightings in that file are in ",
                " fact those that you really wish to designate (use 'View Weightings').    "});
  }
  write_at(s, 17, 1, "Choose Action:");
  write_at(s, 19, 7, "<1>  Repeat For Another Student");
  write_at(s, 21, 7, "<2>  Go to Main Menu");
  show_choice_hint(k);
}

// Computations for one student after another; false when the teacher chose the main menu,
// true when the weightings are missing (back to the module menu).
bool compute_scores(Kestro& k) {
  for (;;) {
    // The grades come before the check for missing weightings. This does not bother the teacher,
    // since weightings of zero lead to no questions and the message appears at once.
    const Contributions c = ask_grades(k);
    const EvaluationWeights& w = k.weightings;
    // The final exam's weight is not looked at, so a course graded on the final exam alone ends
    // here as well.
    if (w.quiz_count == 0 && w.homework_weight == 0 && w.test_count == 0) {
      k.screen.clear();
      k.screen.write_line(kNoDataFile);
      wait_key_continue(k);
      return true;
    }
    show_result(k, score_needed(w.passing_score, c, w.final_exam_weight), c);
    if (wait_choice(k, "12") == "2") {
      k.screen.clear();
      return false;
    }
    // Read again for each further student, so that a file changed in the meantime takes effect.
    read_weightings(k);
  }
}

}  // namespace

void run_final_score(Kestro& k) {
  for (;;) {
    draw_module_menu(k);
    // wait_choice is limited to these four keys, so the last branch below stands for 4.
    const char choice = wait_choice(k, "1234")[0];
    if (choice == '1') {
      read_weightings(k);
      // compute_scores has already cleared the screen when it returns false; after true the loop
      // draws the module menu again.
      if (!compute_scores(k)) return;
    } else if (choice == '2') {
      explain_weightings(k);
      declare_weightings(k);
    } else if (choice == '3') {
      read_weightings(k);
      show_weightings(k);
    } else {
      k.screen.clear();
      return;
    }
  }
}

}  // namespace kestro
