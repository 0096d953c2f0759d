#include "testkit/gradingtable/grading_table.h"

#include <cmath>
#include <string>

#include "console/entry.h"
#include "console/numbers.h"
#include "testkit/shell/draw.h"
#include "testkit/shell/error_policy.h"
#include "testkit/shell/numeric_entry.h"
#include "testkit/shell/prompts.h"

namespace kestro {

namespace {

constexpr int kCellsPerRow = 5;
constexpr int kCellWidth = 15;
constexpr int kValuesPerPage = 100;
// The row counter starts at 3 under a page heading and is 23 when a page holds 20 rows.
constexpr int kFirstRowCounter = 3;
constexpr int kFullPageCounter = 23;

// --- Questions ----------------------------------------------------------------------------

void draw_question_screen(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  write_heading(s, 1, 27, " EASY GRADING TABLE ");
  s.set_colours(con::kLightMagenta, con::kBlack);
  write_at(s, 3, 1, k.rule_line);
  s.set_colours(con::kBrightWhite, con::kBlack);
  s.locate(5, 1);
}

// A refused answer: an empty line, the message, and the pause (Esc leaves for the menu).
void refuse_answer(Kestro& k, std::string_view message) {
  k.screen.line_end();
  k.screen.write_line(message);
  prompt_esc_or_continue(k);
}

// Asks until the answer passes the text test (it begins with a digit) and rounds to an item
// count other than 0 that an integer holds.
int ask_item_count(Kestro& k) {
  for (;;) {
    draw_question_screen(k);
    const std::string answer = con::entry_text(k.console, "Number of Items on the Exam");
    if (!passes_text_test(answer)) {
      refuse_answer(k, "You entered text, not numbers.  Please re-do.");
      continue;
    }
    int16_t item_count = 0;
    if (!skip_errors([&] { item_count = con::nearest_int(con::text_to_number(answer)); })) {
      refuse_answer(k, "Too many items (32767 at most).  Please re-do.");
    } else if (item_count == 0) {
      refuse_answer(k, "Zero Items??");
    } else {
      return item_count;
    }
  }
}

// True for a table by wrong items, false for one by right items.
bool ask_by_wrong_items(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  s.write_line("Print Table by Number Of:");
  write_at(s, 4, 7, "<W>rong Items");
  write_at(s, 6, 7, "<R>ight Items");
  show_choice_hint(k);
  const std::string& key = wait_choice(k, "WwRr");
  return key == "W" || key == "w";
}

// --- The table ----------------------------------------------------------------------------

// A horizontal border of the table: its left end, five runs of 14 double lines each closed
// by a joint, then a step back over the last joint to put the right end in its place.
std::string table_border(char left, char joint, char right) {
  std::string line = glyph(left);
  for (int i = 0; i < kCellsPerRow; ++i)
    line += repeat(kCellWidth - 1, con::kDoubleHorizontal) + glyph(joint);
  return line + glyph(con::kCursorLeft) + glyph(right);
}

void draw_page_heading(Kestro& k, int item_count, std::string_view label) {
  con::Screen& s = k.screen;
  s.clear();
  s.set_colours(con::kBrightWhite, con::kBlack);
  s.write(glyph(con::kDoubleTopLeft) + repeat(14, con::kDoubleHorizontal) +
          glyph(con::kDoubleTeeLeft));
  s.set_colours(con::kBlack, con::kBrightWhite);
  s.write("      EASY GRADING TABLE  -- " + con::format_number(k.whole_template, item_count) +
          " ITEMS      ");
  s.set_colours(con::kBrightWhite, con::kBlack);
  s.write_line(glyph(con::kDoubleTeeRight) + repeat(14, con::kDoubleHorizontal) +
               glyph(con::kDoubleTopRight));
  std::string titles = glyph(con::kDoubleVertical);
  for (int i = 0; i < kCellsPerRow; ++i)
    titles += " " + std::string(label) + "  Score " + glyph(con::kDoubleVertical);
  s.write_line(titles);
  s.write_line(table_border(con::kDoubleTeeRight, con::kDoubleCross, con::kDoubleTeeLeft));
  s.write(glyph(con::kDoubleVertical));
}

// The score shown for n wrong answers out of item_count, in single precision: for the wrong
// count the percentage right rounded half up; for the right count 100 minus the percentage
// wrong rounded half up. The percentage is worked out wider and stored once as a single, so a
// percentage on a half (21 of 40 is 52.5) stays on it; rounded after the division and again
// after the product it would fall just below (52.499996) and round down.
float cell_score(int item_count, int n, bool by_wrong) {
  const double items = item_count;
  float percentage = static_cast<float>(by_wrong ? (items - n) / items * 100 : n / items * 100);
  const float fraction = percentage - std::floor(percentage);
  if (10.0f * fraction >= 5.0f) percentage += 1.0f;
  const float score = std::floor(percentage);
  return by_wrong ? score : 100.0f - score;
}

void write_cell(Kestro& k, int shown_count, float score) {
  k.screen.write("  " + con::format_number(k.whole_template, shown_count) + "   " +
                 con::format_single(k.whole_template, score) + "   " + glyph(con::kDoubleVertical));
}

// Fills the rest of the last row with shaded cells and draws the bottom border under it.
void close_table(Kestro& k) {
  con::Screen& s = k.screen;
  std::string filler;
  for (int i = 1; i <= 77 - s.column(); ++i)
    filler += glyph(i % kCellWidth == 0 ? con::kDoubleVertical : con::kShadeMedium);
  s.write_line(filler);
  s.write(table_border(con::kDoubleBottomLeft, con::kDoubleTeeUp, con::kDoubleBottomRight));
}

void draw_table(Kestro& k, int item_count, bool by_wrong) {
  con::Screen& s = k.screen;
  const std::string label = by_wrong ? "Wrong" : "Right";
  draw_page_heading(k, item_count, label);
  int row_counter = kFirstRowCounter;
  for (int n = 1; n <= item_count; ++n) {
    const bool done = n % kValuesPerPage == 0 && n == item_count;
    const bool row_end = n % kCellsPerRow == 0;
    write_cell(k, by_wrong ? n : item_count - n, cell_score(item_count, n, by_wrong));
    if (n == item_count) close_table(k);
    if (row_end) ++row_counter;
    if (row_counter < kFullPageCounter && row_end && n < item_count) {
      s.line_end();
      s.write(glyph(con::kDoubleVertical));
    }
    if (row_counter == kFullPageCounter && !done) {
      prompt_esc_or_continue(k);
      draw_page_heading(k, item_count, label);
      row_counter = kFirstRowCounter;
    }
    if (done) break;
  }
}

}  // namespace

void run_grading_table(Kestro& k) {
  const int item_count = ask_item_count(k);
  const bool by_wrong = ask_by_wrong_items(k);
  draw_table(k, item_count, by_wrong);
  wait_key_main_menu(k);
}

}  // namespace kestro
