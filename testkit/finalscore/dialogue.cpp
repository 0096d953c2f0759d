/*
 * Asks for the passing score and the weights of homework, quizzes and tests, and gives the final
 * exam what is left of 100. The answers go straight into Kestro::weightings through references, so
 * a new round overwrites the values of a rejected one. Quizzes and tests take the same path, told
 * apart by the texts passed in. verify_summary decides whether the round ends or the questions
 * begin again at the passing score, and EVAL.DAT is written after a verified round.
 */
#include "testkit/finalscore/dialogue.h"

#include <cmath>
#include <string>
#include <string_view>

#include "console/numbers.h"
#include "testkit/finalscore/score_needed.h"
#include "testkit/finalscore/weightings.h"
#include "testkit/shell/draw.h"
#include "testkit/shell/numeric_entry.h"
#include "testkit/shell/prompts.h"

namespace kestro {

namespace {

using con::print_int;
using con::print_single;

// The texts that differ between the quiz and the test questions.
struct ToolTexts {
  // kQuizzes and kTests fill these fields by position, so a new field or a changed order has to be
  // carried into both.
  std::string_view question_1;
  std::string_view question_2;
  std::string_view count_question;
  std::string_view instruction_2;
  std::string_view instruction_3;
  std::string_view weight_label;
  std::string_view one;
  std::string_view many;
};

constexpr ToolTexts kQuizzes{
    "Do you use QUIZZES (as opposed to major tests) as part of the",
    "course grade?",
    "How many QUIZZES do you give (Max = 10)",
    "of each individual QUIZ.  Enter a numeral without the percent",
    "sign.  Ex:  Enter 10% as 10, 12.5% as 12.5",
    "Weight of Quiz #",
    "quiz",
    "quizzes",
};

constexpr ToolTexts kTests{
    "Do you use major TESTS (other than a final exam) as part of the",
    "course grade?",
    "How many TESTS do you give (Max = 10)",
    "of each individual TEST.  Enter a number without the percent",
    "sign, e.g., enter 25% as 25, 27.5% as 27.5",
    "Weight of Test #",
    "test",
    "tests",
};

void ask_homework(Kestro& k, EvaluationWeights& w) {
  con::Screen& s = k.screen;
  s.clear();
  s.write_line("Do you use HOMEWORK as part of the course grade?");
  const bool uses_homework = ask_yes_no(k);
  // Cleared before the early return, so that the answer No replaces a weight left from the file or
  // from an earlier round.
  w.homework_weight = 0;
  if (!uses_homework) return;
  s.clear();
  s.write_line("What percent of the total course grade does the HOMEWORK grade");
  s.write_line();
  s.write("constitute");
  write_at(s, 24, 1, "[ Ex:  Enter 12% as 12, 13.5% as 13.5 (no percent sign) ]");
  // The hint on row 24 moved the cursor. "constitute" fills columns 1 to 10, so the question goes
  // on in column 11.
  s.locate(3, 11);
  w.homework_weight = ask_single(k, "");
}

// The count of quizzes or tests, at most 10.
int16_t ask_count(Kestro& k, const ToolTexts& t) {
  for (;;) {
    k.screen.clear();
    const int16_t count = ask_int(k, t.count_question);
    // A count of 0 passes too: no weight is asked for then, and the total comes out as 0.
    if (count <= kMaxWeights) return count;
    k.console.beep();
  }
}

void ask_each_weight(Kestro& k, const ToolTexts& t, int count,
                     std::array<float, kMaxWeights + 1>& weights) {
  con::Screen& s = k.screen;
  // weight_total is handed the array without a count, so weights of an earlier round must not stay
  // behind. After 10 and 10 are rejected, a single quiz of 12.5 has to total 12.5.
  weights.fill(0);
  s.clear();
  s.write_line("I will now ask you for the weight (i.e., percent of course grade)");
  s.write_line(t.instruction_2);
  s.write_line(t.instruction_3);
  s.write_line();
  // Weights are stored from index 1, so that the index is the number shown to the teacher.
  for (int i = 1; i <= count; ++i) {
    s.tab_to(8);
    s.write(std::string(t.weight_label) + print_int(i));
    weights[i] = ask_single(k, "");
    s.write_line();
  }
}

// The questions on quizzes or tests; the list's count, weights and total come out.
void ask_tool(Kestro& k, const ToolTexts& t, int16_t& count,
              std::array<float, kMaxWeights + 1>& weights, float& total) {
  con::Screen& s = k.screen;
  s.clear();
  s.write_line(t.question_1);
  s.write_line(t.question_2);
  if (!ask_yes_no(k)) {
    count = 0;
    weights.fill(0);
    total = 0;
    return;
  }
  // Answering No to the total repeats the count and the weights, but not the question whether the
  // tool is used.
  for (;;) {
    count = ask_count(k, t);
    ask_each_weight(k, t, count, weights);
    s.clear();
    total = weight_total(weights);
    s.write_line("Verify the weight of" + print_int(count) +
                 std::string(count == 1 ? t.one : t.many) + ": " + print_single(total) + "%");
    show_ok_hint(k);
    if (wait_yes_no(k)) return;
  }
}

// The summary of the preceding weights; true when the teacher verified it.
bool verify_summary(Kestro& k, EvaluationWeights& w) {
  con::Screen& s = k.screen;
  s.clear();
  write_at(s, 1, 1, "Weight of HOMEWORK : " + print_single(w.homework_weight) + "%");
  write_at(s, 3, 1, "Weight of QUIZZES  : " + print_single(w.quiz_total) + "%");
  write_at(s, 5, 1, "Weight of TESTS    : " + print_single(w.test_total) + "%");
  write_at(s, 7, 21, "------");
  // Added up in double and narrowed once at the end.
  const float preceding = saturated_single(double{w.homework_weight} + w.quiz_total + w.test_total);
  // A sum beyond the single-precision range (or not a number) is refused as well: the final
  // exam weight would be infinite and could not be stored in EVAL.DAT.
  if (!(preceding <= 100) || std::isinf(preceding)) {
    write_at(s, 9, 1, "Combined weight of evaluation tools preceding the final exceeds 100%.");
    write_at(s, 10, 1, "Press <Esc> to go to Main Menu, any other key to re-do weightings.");
    prompt_esc_or_continue(k);
    return false;
  }
  // Set only once the sum is accepted: weights of 10, 20 and 40 make 70 and leave 30 for the final
  // exam.
  w.final_exam_weight = static_cast<float>(100 - double{preceding});
  write_at(s, 9, 22, print_single(preceding) + "%");
  write_at(
      s, 12, 1,
      "Thus, final exam counts for" + print_single(w.final_exam_weight) + "% of course grade.");
  write_at(s, 15, 1, "Verify the above information.");
  show_ok_hint(k);
  return wait_yes_no(k);
}

}  // namespace

void explain_weightings(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  s.write_line("Most teachers use 4 types of tools to evaluate a student:  homework,");
  s.write_line("quizzes, major tests, and a final exam.  Whatever combination of");
  s.write_line("these tools a teacher uses, their individual weightings together");
  s.write_line("must add up to 100% of the course grade.  I will ask you questions");
  s.write_line("about each of these tools and then store this information in a data");
  s.write_line("file on this disk so that you don't have to be asked again.");
  wait_key_continue(k);
}

void declare_weightings(Kestro& k) {
  EvaluationWeights& w = k.weightings;
  for (;;) {
    k.screen.clear();
    w.quiz_weights.fill(0);
    w.test_weights.fill(0);
    w.passing_score = ask_int(k, "What is the PASSING SCORE for the course");
    ask_homework(k, w);
    ask_tool(k, kQuizzes, w.quiz_count, w.quiz_weights, w.quiz_total);
    ask_tool(k, kTests, w.test_count, w.test_weights, w.test_total);
    if (verify_summary(k, w)) break;
  }
  // The write comes after the loop, so rejected rounds leave the file as it was.
  if (!write_weightings(k)) report_not_written(k, kWeightingsFile, "weightings");
}

}  // namespace kestro
