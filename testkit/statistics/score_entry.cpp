/*
 * Reads one batch of scores from the keyboard and tallies it in Kestro. enter_scores clears the
 * totals first, then for each number lets ask_score repeat the question until an answer passes
 * check_score and, if zero, is confirmed. round_score makes the accepted value whole, and
 * store_score lists it and counts it with its letter. How the batch ended is judged only after the
 * last question.
 */
#include "testkit/statistics/score_entry.h"

#include <cmath>
#include <optional>
#include <string>

#include "console/entry.h"
#include "console/numbers.h"
#include "testkit/model/batch.h"
#include "testkit/ranges/grade_ranges.h"
#include "testkit/shell/draw.h"
#include "testkit/shell/numeric_entry.h"
#include "testkit/shell/prompts.h"

namespace kestro {

namespace {

constexpr int kAskRow = 4;
constexpr int kMessageRow = 6;

void start_batch(Kestro& k) {
  k.letter_counts.fill(0);
  k.statistics = ScoreStatistics{};
  k.score_sum = 0;
  k.score_square_sum = 0;
  k.score_count = 0;
  k.score_frequency.fill(0);
  con::Screen& s = k.screen;
  s.clear();
  write_at(s, 1, 1, "Enter Each Test Grade.  " + k.finish_hint);
  s.set_colours(con::kLightGreen, con::kBlack);
  write_at(s, 2, 1, k.rule_line);
  s.set_colours(con::kBrightWhite, con::kBlack);
}

// A refused entry: the message on row 6 until a key, then the message blanked.
void refuse_entry(Kestro& k, std::string_view message, int blank_width) {
  write_at(k.screen, kMessageRow, 1, message);
  k.console.wait_key();
  blank_at(k.screen, kMessageRow, 1, blank_width);
}

// Asks whether a zero is meant; true for Y, false for N.
bool confirm_zero(Kestro& k) {
  con::Screen& s = k.screen;
  write_at(s, 6, 1, "You have attempted to enter a score of zero.");
  write_at(s, 8, 7, "-- If you DO want to enter a zero, press <Y>.");
  write_at(s, 10, 7, "-- If you want to enter some other number, press <N>. ");
  for (;;) {
    const std::string& key = wait_key(k);
    // Rows 6 to 10 span the three lines written above. They are blanked on the first key,
    // whichever it is; a key other than Y or N then beeps and the wait goes on.
    for (int row = 6; row <= 10; ++row) blank_at(s, row, 1, 80);
    if (key == "Y" || key == "y") return true;
    if (key == "N" || key == "n") return false;
    k.console.beep();
  }
}

void show_last_entry_notice(Kestro& k) {
  k.screen.locate(kAskRow, 32);
  k.console.beep();
  k.screen.set_colours(con::kBrightWhite + con::kBlink, con::kRed);
  k.screen.write("*** LAST ENTRY ***");
  k.screen.set_colours(con::kBrightWhite, con::kBlack);
}

// Asks for entry number n until an answer is accepted; nothing when F is typed.
std::optional<int16_t> ask_score(Kestro& k, int n) {
  for (bool first = true;; first = false) {
    // Drawn before the question, because it moves the cursor to column 32; writing the question
    // afterwards brings the cursor back for the answer.
    if (n == kMaxScores && first) show_last_entry_notice(k);
    write_at(k.screen, kAskRow, 1, "Grade for Test #" + con::print_int(n));
    std::string text = con::entry_text(k.console, "");
    // Clears columns 22 to 79: the typed answer and, at entry 499, the notice.
    blank_at(k.screen, kAskRow, 22, 58);
    if (text == "F" || text == "f") return std::nullopt;
    // A bare Enter thus reaches the zero confirmation instead of being refused by the text test.
    if (text.empty()) text = "0";
    const ScoreCheck checked = check_score(text);
    if (checked.refusal == ScoreRefusal::kNotNonNegative) {
      refuse_entry(k, "Entry Error:  Must be non-negative number.  Try again.  Press any key.", 80);
      continue;
    }
    if (checked.refusal == ScoreRefusal::kAboveMaximum) {
      refuse_entry(k, "100 is the maximum score!  Do over.  Press any key.", 52);
      continue;
    }
    // Tests the value before rounding: 0.4 is stored as 0 without a question. After N the same
    // entry number is asked again.
    if (checked.value == 0 && !confirm_zero(k)) continue;
    return round_score(checked.value);
  }
}

void store_score(Kestro& k, int n, int16_t score) {
  // n starts at 1, so slot 0 stays unused and the list needs kMaxScores + 1 slots.
  k.score_list[n] = score;
  count_score(k, score, letter_for(k.ranges, score));
}

}  // namespace

ScoreCheck check_score(std::string_view text) {
  if (!passes_text_test(text)) return {ScoreRefusal::kNotNonNegative, 0};
  const auto value = static_cast<float>(con::text_to_number(text));
  // Compared before rounding, so 100.4 is refused although it would round to 100.
  if (value > kHighestScore) return {ScoreRefusal::kAboveMaximum, value};
  return {ScoreRefusal::kNone, value};
}

int16_t round_score(float value) {
  const double whole = std::floor(value);
  const double fraction = value - whole;
  // For 84.5, whole is 84 and ten times the fraction is 5, giving 85. An accepted 100 has no
  // fraction, so the result stays within 100.
  return static_cast<int16_t>(10 * fraction >= 5 ? whole + 1 : whole);
}

BatchEnd enter_scores(Kestro& k) {
  start_batch(k);
  for (int n = 1; n <= kMaxScores; ++n) {
    const std::optional<int16_t> score = ask_score(k, n);
    if (!score) break;
    store_score(k, n, *score);
  }
  k.screen.clear();
  // Comes before all_scores_same so that a batch without scores is reported as empty.
  if (k.score_count == 0) return BatchEnd::kEmpty;
  if (all_scores_same(k)) return BatchEnd::kAllSame;
  return BatchEnd::kReady;
}

}  // namespace kestro
