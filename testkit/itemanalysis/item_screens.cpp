/*
 * Builds the item analysis screens as text from an ItemAnalysis that these functions read but do
 * not change. Colours and cursor position are shared state in k.screen, so the helpers that switch
 * colours return to bright white on black, and many lines simply continue where the previous write
 * left the cursor. The data-entry and analysis screens share one header, begin_redo and end_redo
 * frame the re-do screens, and both doesn't-compute screens share one block of values. No value is
 * checked here: the caller picks the screen that fits.
 */
#include "testkit/itemanalysis/item_screens.h"

#include <string>

#include "console/numbers.h"
#include "testkit/shell/draw.h"
#include "testkit/shell/prompts.h"

namespace kestro {

namespace {

using con::print_int;

// Writes text in the given colours, then goes back to bright white on black.
void write_in(con::Screen& s, int fore, int back, std::string_view text) {
  s.set_colours(fore, back);
  s.write(text);
  // Colours stay set on the screen after this call, so without the reset every later write would
  // keep the highlight.
  s.set_colours(con::kBrightWhite, con::kBlack);
}

// A count as typed: a whole number, possibly beyond the 16-bit range.
std::string count_text(double value) {
  return con::print_double(value);
}

// The header of the data-entry and analysis screens: title, item number, choices, rule.
void draw_item_header(Kestro& k, const ItemAnalysis& a, std::string_view title) {
  con::Screen& s = k.screen;
  write_at(s, 1, 1, std::string(title) + " For Item # ");
  s.set_colours(con::kBlack, con::kBrightWhite);
  // The extra blanks are written in the reversed colours too, which widens the highlighted block
  // around the number.
  s.write_line(" " + print_int(a.item_number) + " ");
  s.set_colours(con::kBrightWhite, con::kBlack);
  write_at(s, 1, 70, print_int(a.choices) + "Choices");
  s.line_end();
  s.set_colours(con::kLightMagenta, con::kBlack);
  write_at(s, 2, 1, k.rule_line);
  s.set_colours(con::kBrightWhite, con::kBlack);
  // show_analysis writes its first line without positioning the cursor, so it depends on being
  // left at row 4, column 1.
  s.locate(4, 1);
}

// Every re-do screen starts with the bell on a cleared screen.
void begin_redo(Kestro& k) {
  k.console.beep();
  // The re-do screens never position the cursor themselves; their text starts where the clear
  // leaves it.
  k.screen.clear();
}

// The last lines of every re-do screen.
void end_redo(Kestro& k) {
  k.screen.write_line();
  k.screen.write_line("Re-do.");
  prompt_esc_or_continue(k);
}

// The five lines of values under a doesn't-compute heading.
void write_values(Kestro& k, const ItemAnalysis& a) {
  con::Screen& s = k.screen;
  s.write_line("Tot Tests =" + print_int(a.total_tests));
  s.write_line("Tests in Gp =" + print_int(a.group_size));
  // The two int16_t counts are promoted to int before the addition, so the sum itself does not
  // overflow 16 bits.
  s.write_line("Upper & Lower =" + print_int(a.upper_right + a.lower_right));
  s.write_line("Upper =" + print_int(a.upper_right));
  s.write_line("Lower =" + print_int(a.lower_right));
}

}  // namespace

void show_information(Kestro& k, const ItemAnalysis& a) {
  con::Screen& s = k.screen;
  s.clear();
  write_at(s, 1, 1, "Just for Your Information....");
  write_at(s, 4, 9, "Total Number of Tests      : " + print_int(a.total_tests));
  write_at(s, 7, 9, "Group Size Selected        : " + print_int(a.group_percentage) + "%");
  write_at(s, 10, 9, "Number of Tests in Each of");
  write_at(s, 11, 9, "the Upper and Lower Groups : ");
  // Only the number is highlighted: it follows the label on row 11 because the cursor still stands
  // at the label's end.
  write_in(s, con::kBlack, con::kBrightWhite, print_int(a.group_size));
  prompt_esc_or_continue(k);
}

void write_count_label(Kestro& k, CountLabel label, bool highlighted) {
  static constexpr std::string_view kTexts[] = {
      "TOTAL Number of Students in All 3 Groups Answering Item Correctly",
      "Number of Students in UPPER GROUP Answering Item Correctly",
      "Number of Students in LOWER GROUP Answering Item Correctly",
  };
  // The enumerator's value picks both the text and the row, so the order of CountLabel must match
  // kTexts. For kLower the index is 2, which gives the third text on row 6 + 2 * 2 = 10.
  const int index = static_cast<int>(label);
  k.screen.locate(6 + 2 * index, 3);
  write_in(k.screen, highlighted ? con::kYellow : con::kBrightWhite,
           highlighted ? con::kRed : con::kBlack, kTexts[index]);
}

// Puts each part at a fixed position and ends with the cursor behind the group line on row 18, not
// at an entry field, so the caller has to place the cursor before reading a count.
void draw_data_entry(Kestro& k, const ItemAnalysis& a) {
  con::Screen& s = k.screen;
  s.clear();
  write_at(s, 24, 1, "[ Enter <F> if Finished (or to Go to Main Menu) ]");
  draw_item_header(k, a, "Data Entry");
  write_at(s, 4, 1, "Type in Data as Each Entry is Highlighted:");
  write_count_label(k, CountLabel::kTotal, true);
  write_count_label(k, CountLabel::kUpper, false);
  write_count_label(k, CountLabel::kLower, false);
  write_at(s, 14, 20, "[ Total Tests    : " + print_int(a.total_tests) + "]");
  write_at(s, 16, 20, "[ Group Size     : " + print_int(a.group_percentage) + "% ]");
  write_at(s, 18, 20, "[ Tests in Group : " + print_int(a.group_size) + "]");
}

// The total is printed as a double because this screen can appear while the count is still beyond
// the 16-bit range; value is a double as well. The caller supplies the wording, so one screen
// serves several checks.
void show_redo_a(Kestro& k, const ItemAnalysis& a, std::string_view message, std::string_view label,
                 double value) {
  begin_redo(k);
  con::Screen& s = k.screen;
  s.write_line(message);
  s.write_line();
  s.write_line("Total students right =" + count_text(a.total_right));
  s.write_line();
  s.write_line(std::string(label) + count_text(value));
  end_redo(k);
}

// The count is passed in rather than read from the struct, so the same screen serves the upper and
// the lower group. The literals hold no blanks inside the parentheses; print_int supplies them.
void show_redo_b(Kestro& k, const ItemAnalysis& a, int count) {
  begin_redo(k);
  k.screen.write_line("Can't have more people (" + print_int(count) + ") than tests in group (" +
                      print_int(a.group_size) + ")!");
  end_redo(k);
}

void show_redo_c(Kestro& k, const ItemAnalysis& a) {
  begin_redo(k);
  con::Screen& s = k.screen;
  s.write_line("The number right in upper and lower groups exceeds the number right");
  s.write_line("in all 3 groups!");
  s.write_line();
  s.write_line("Upper =" + print_int(a.upper_right));
  s.write_line();
  s.write_line("Lower =" + print_int(a.lower_right));
  end_redo(k);
}

void show_redo_d(Kestro& k) {
  begin_redo(k);
  k.screen.write_line(
      "If all students got this item right, then 100% of each group must also be right!");
  end_redo(k);
}

// Prints the index itself before the counts it came from, so the indices must have been computed
// before this call.
void show_doesnt_compute(Kestro& k, const ItemAnalysis& a) {
  k.screen.clear();
  k.screen.write_line("Discriminability Index " + con::print_single(a.indices.discriminability) +
                      " doesn't compute.");
  write_values(k, a);
  prompt_esc_or_continue(k);
}

// Does not read a.indices, so it can be shown when no index could be computed.
void show_empty_groups(Kestro& k, const ItemAnalysis& a) {
  k.screen.clear();
  k.screen.write_line("Discriminability Index doesn't compute:  the groups hold no tests.");
  write_values(k, a);
  k.screen.write_line();
  k.screen.write_line("Press <Esc> and start again with more tests or a larger group size.");
  prompt_esc_or_continue(k);
}

// Needs computed indices and a valid number of choices. After the header everything is written
// line by line from row 4, so an added line moves all that follows it down.
void show_analysis(Kestro& k, const ItemAnalysis& a) {
  con::Screen& s = k.screen;
  s.clear();
  draw_item_header(k, a, "Analysis");
  s.write_line("Corrected Difficulty Index:" +
               con::format_single(k.item_template, a.indices.corrected_difficulty));
  s.write_line();
  s.write_line("Suggested Satisfactory Range for Item of" + print_int(a.choices) +
               "Choices:  " + std::string(satisfactory_range(a.choices)));
  s.write_line();
  s.set_colours(con::kLightGreen, con::kBlack);
  s.write_line(k.rule_line);
  s.set_colours(con::kBrightWhite, con::kBlack);
  s.write_line();
  s.write_line("Discriminability Index:" +
               con::format_single(k.stat_template, a.indices.discriminability));
  s.write_line();
  // The evaluation is chosen from the stored index, not from the formatted figure shown above it.
  s.write_line("Suggested Evaluation:  " + evaluation(a.indices.discriminability));
  prompt_esc_or_continue(k);
}

}  // namespace kestro
