/*
 * Runs the item-analysis dialogue: one round of setup questions, then a loop over the items. A
 * single ItemAnalysis, local to run_item_analysis, is filled step by step by the prompts and read
 * by the screens, so the order matters: the total and the percentage must give the group size
 * before a count can be checked against it. The count entries report back through Counts, where a
 * failed check sends the same item back to its first count and F ends the dialogue. The indices
 * are computed once the counts have passed and both divisors are known not to be zero.
 */
#include "testkit/itemanalysis/item_analysis.h"

#include <cmath>
#include <string>

#include "console/entry.h"
#include "console/errors.h"
#include "console/numbers.h"
#include "testkit/itemanalysis/item_screens.h"
#include "testkit/shell/draw.h"
#include "testkit/shell/numeric_entry.h"
#include "testkit/shell/prompts.h"

namespace kestro {

namespace {

constexpr std::string_view kTooManyRight = "Can't have more students right than tests!";
// Shared by the upper and the lower check; the label passed along with it tells which count was
// too high.
constexpr std::string_view kOverTotal =
    "You tried to enter number exceeding TOTAL # of students getting item right!";

// Whether a line typed at a text prompt is F or f alone (blanks around it allowed).
bool is_finish(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  const size_t last = line.find_last_not_of(' ');
  // The two positions are equal when the line holds a single non-blank character, so " f "
  // finishes and "ff" does not. A blank line gives npos for both, which the first test stops
  // before line is indexed.
  return first != std::string::npos && first == last && (line[first] == 'F' || line[first] == 'f');
}

// A text answer as a 16-bit whole number; 0 when it does not fit, which every range check of
// this module refuses.
int16_t whole_number(const std::string& line) {
  // Parsing and narrowing both sit inside the try, so a RuntimeError from either ends as 0.
  try {
    return con::nearest_int(con::text_to_number(line));
  } catch (const con::RuntimeError&) {
    return 0;
  }
}

void ask_total(Kestro& k, ItemAnalysis& a) {
  con::Screen& s = k.screen;
  s.clear();
  s.set_colours(con::kBlack, con::kBrightWhite);
  write_at(s, 1, 10, " --- Difficulty and Discriminability Indices --- ");
  s.line_end();
  s.set_colours(con::kBrightWhite, con::kBlack);
  // Raised by run_item_analysis after a completed analysis and nowhere else, so an item that is
  // redone keeps its number.
  a.item_number = 1;
  s.write_line();
  s.write_line();
  a.total_tests = ask_int(k, "What is the Total Number of Tests You Wish to Process");
}

// "Some other size": a percentage from 1 to 50, typed and verified.
int16_t ask_other_percentage(Kestro& k) {
  con::Screen& s = k.screen;
  // The way out is a Yes at the verification; a size out of range or a No clears the screen and
  // asks anew.
  for (;;) {
    s.clear();
    s.write_line("Enter below the percentage of total tests for the group size you wish.");
    s.write_line("Enter the number without the percent sign, e.g., if desired group");
    s.write_line("size is 13%, you would enter 13 at the prompt below.");
    s.write_line();
    s.write_line();
    const int16_t percent = ask_int(k, "What is the Desired Group Size (in percent)");
    if (percent < 1 || percent > 50) {
      s.write_line();
      s.write_line("Size must be between 1 and 50.  Press any key to re-do.");
      wait_key(k);
      continue;
    }
    s.clear();
    s.write("Verify Group Size of: " + con::print_int(percent) + "%");
    show_ok_hint(k);
    if (wait_yes_no(k)) return percent;
  }
}

int16_t choose_group_percentage(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  s.write_line("Divide the ordered stack of tests into 3 groups.  The middle group");
  s.write_line("is disregarded.");
  s.write_line();
  s.write_line("Select the group size (percentage of total tests) for EACH of the");
  s.write_line("upper and lower groups:");
  static constexpr std::string_view kChoices[] = {"<1>  33 %", "<2>  27 %", "<3>  25 %",
                                                  "<4>  50 %", "<5>  Some other size"};
  for (int i = 0; i < 5; ++i) write_at(s, 8 + 2 * i, 22, kChoices[i]);
  show_choice_hint(k);
  static constexpr int16_t kPercentages[] = {33, 27, 25, 50};
  const char key = wait_choice(k, "12345")[0];
  // Must come before the lookup: the table has four entries, and '5' would index past its end. For
  // '2' the index is 1, which gives 27.
  if (key == '5') return ask_other_percentage(k);
  return kPercentages[key - '1'];
}

// The per-item choices question; false when the teacher typed F.
bool ask_item_choices(Kestro& k, ItemAnalysis& a) {
  con::Screen& s = k.screen;
  s.clear();
  write_at(s, 24, 1, "[ Enter <F> if Finished (or to Go to Main Menu) ]");
  write_at(s, 1, 1, "What is the Number of Choices for Item # ");
  s.set_colours(con::kBlack, con::kLightMagenta);
  s.write(" " + con::print_int(a.item_number) + " ");
  s.set_colours(con::kBrightWhite, con::kBlack);
  const std::string line = con::read_entry_line(k.console, "");
  if (is_finish(line)) {
    s.clear();
    return false;
  }
  a.choices = whole_number(line);
  // After a refusal the answer comes from ask_choices_per_item, not from another pass through this
  // question, so is_finish is not applied to it here.
  if (!check_choices_per_item(k, a.choices)) a.choices = ask_choices_per_item(k);
  return true;
}

// How an entry ended: F was typed, a check failed and its screen has already been shown, or the
// entry passed and the next may start.
enum class Counts { kFinished, kRedo, kChecked };

// Reads the total right at the data-entry screen and makes check 1.
Counts enter_total_right(Kestro& k, ItemAnalysis& a) {
  k.screen.locate(6, 68);
  const std::string line = con::read_entry_line(k.console, "");
  if (is_finish(line)) {
    k.screen.clear();
    return Counts::kFinished;
  }
  // Rounded but not narrowed to 16 bits, so 99999 still reaches the comparison below and is
  // refused there with its own value on the screen.
  a.total_right = std::nearbyint(con::text_to_number(line));
  if (a.total_right > a.total_tests) {
    show_redo_a(k, a, kTooManyRight, "Tests =", a.total_tests);
    return Counts::kRedo;
  }
  return Counts::kChecked;
}

// Reads the upper right and makes checks 2 and 3.
Counts enter_upper_right(Kestro& k, ItemAnalysis& a) {
  // F is recognised at the first count alone, so its hint is wiped from row 24 before the second
  // is asked.
  blank_at(k.screen, 24, 1, 78);
  write_count_label(k, CountLabel::kTotal, false);
  write_count_label(k, CountLabel::kUpper, true);
  a.upper_right = ask_int(k, "");
  // Compared with the total right before the group size: with 5 right and groups of 8, an entry of
  // 9 gets this message and not the group one.
  if (a.upper_right > a.total_right) {
    show_redo_a(k, a, kOverTotal, "Upper =", a.upper_right);
    return Counts::kRedo;
  }
  if (a.upper_right > a.group_size) {
    show_redo_b(k, a, a.upper_right);
    return Counts::kRedo;
  }
  return Counts::kChecked;
}

// Reads the lower right and makes checks 4 to 7.
Counts enter_lower_right(Kestro& k, ItemAnalysis& a) {
  write_count_label(k, CountLabel::kUpper, false);
  write_count_label(k, CountLabel::kLower, true);
  a.lower_right = ask_int(k, "");
  if (a.lower_right > a.total_right) {
    show_redo_a(k, a, kOverTotal, "Lower =", a.lower_right);
  } else if (a.lower_right > a.group_size) {
    show_redo_b(k, a, a.lower_right);
  } else if (a.upper_right + a.lower_right > a.total_right) {
    // 6 upper and 5 lower each fit under 10 right, but together they make 11.
    show_redo_c(k, a);
  } else if (a.total_right == a.total_tests &&
             (a.upper_right < a.group_size || a.lower_right < a.group_size)) {
    // Everybody got the item right, yet a group is not full: 30 of 30 right with 8 upper and 7
    // lower in groups of 8.
    show_redo_d(k);
  } else {
    return Counts::kChecked;
  }
  return Counts::kRedo;
}

// An entry runs only if the one before it passed. After F or a failed check the later fields keep
// what they held, and analyse_item does not use them then.
Counts enter_counts(Kestro& k, ItemAnalysis& a) {
  draw_data_entry(k, a);
  Counts result = enter_total_right(k, a);
  if (result == Counts::kChecked) result = enter_upper_right(k, a);
  if (result == Counts::kChecked) result = enter_lower_right(k, a);
  return result;
}

// One item from its data-entry screen to its analysis screen; false when the teacher typed F.
bool analyse_item(Kestro& k, ItemAnalysis& a) {
  for (;;) {
    const Counts counts = enter_counts(k, a);
    if (counts == Counts::kFinished) return false;
    if (counts == Counts::kRedo) continue;
    // With no tests in the groups (or none at all) the indices would divide by zero.
    if (a.group_size == 0 || a.total_tests == 0) {
      // The totals do not change inside this loop, so further counts that pass the checks end here
      // again until the teacher leaves with F or Esc.
      show_empty_groups(k, a);
      continue;
    }
    // The checks have left total_right between upper_right and total_tests, so the cast to int
    // keeps its value.
    a.indices = item_indices(a.total_tests, a.group_size, a.choices,
                             static_cast<int>(a.total_right), a.upper_right, a.lower_right);
    // The checks set upper limits only, so a negative count gets this far: 5 upper and -5 lower in
    // groups of 5 give 2.
    if (a.indices.discriminability < -1 || a.indices.discriminability > 1) {
      show_doesnt_compute(k, a);
      continue;
    }
    show_analysis(k, a);
    return true;
  }
}

}  // namespace

void run_item_analysis(Kestro& k) {
  ItemAnalysis a;
  ask_total(k, a);
  a.group_percentage = choose_group_percentage(k);
  // The percentage is at most 50, so narrowing loses nothing: even 32767 tests give 16383.
  a.group_size = static_cast<int16_t>(group_size_of(a.total_tests, a.group_percentage));
  show_information(k, a);
  k.screen.clear();
  k.screen.write("Do ALL of the items on your exam have the SAME number of choices?");
  a.same_choices = ask_yes_no(k);
  if (a.same_choices) a.choices = ask_choices_per_item(k);
  for (;;) {
    // A false from either call means F was typed, and the screen has been cleared by then.
    if (!a.same_choices && !ask_item_choices(k, a)) return;
    if (!analyse_item(k, a)) return;
    ++a.item_number;
  }
}

}  // namespace kestro
