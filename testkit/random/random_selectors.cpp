#include "testkit/random/random_selectors.h"

#include <array>
#include <cmath>
#include <string>

#include "console/numbers.h"
#include "testkit/random/generator.h"
#include "testkit/shell/draw.h"
#include "testkit/shell/numeric_entry.h"
#include "testkit/shell/prompts.h"
#include "testkit/statistics/descriptive.h"

namespace kestro {

namespace {

constexpr int kMaxKeyItems = 499;
constexpr int kKeyEntriesPerPage = 184;  // 23 lines of 8 entries
constexpr int kHighestItem = 499;
constexpr int kListCellsPerPage = 460;  // 23 lines of 20 numbers
constexpr int kListHeadingCells = 40;   // the two heading lines

// floor(n * r + offset) for a fresh random r: a whole number from offset to offset + n - 1.
int random_whole(Kestro& k, int n, int offset) {
  return static_cast<int>(std::floor(n * static_cast<double>(random_number(k)) + offset));
}

void draw_module_menu(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  s.set_colours(con::kBlack, con::kBrightWhite);
  write_at(s, 1, 23, " +++  Random Selectors  +++ ");
  s.line_end();
  s.set_colours(con::kBrightWhite, con::kBlack);
  write_at(s, 4, 9, "Choose Action:");
  write_at(s, 7, 15, "<1>  Assign Right Answers on Multiple Choice Items");
  write_at(s, 9, 15, "<2>  Draw Items From Test Item Bank");
  write_at(s, 11, 15, "<3>  Go to Main Menu");
  show_choice_hint(k);
}

// --- Answer key ---------------------------------------------------------------------------

int ask_item_total(Kestro& k) {
  for (;;) {
    k.screen.clear();
    const int total = ask_int(k, "How Many Items Are to be Assigned Right Answers");
    if (total <= kMaxKeyItems) return total;
    k.console.beep();
    write_at(k.screen, 5, 1, "Can't have more than 499 items!");
    prompt_esc_or_continue(k);
  }
}

// True for numbered choices, false for lettered ones.
bool ask_numbered(Kestro& k) {
  k.screen.clear();
  k.screen.write("Are The Choices <N>umbered or <L>ettered?");
  show_choice_hint(k);
  const std::string& key = wait_choice(k, "NnLl");
  return key == "N" || key == "n";
}

// One entry, 10 characters: " 12", a blank, an arrow, " C" (or " 3"), a blank, a bar, a blank.
std::string key_entry(Kestro& k, int item, int answer, bool numbered) {
  const std::string answer_text =
      numbered ? con::int_text(answer) : " " + std::string(1, static_cast<char>(answer + 64));
  return con::format_number(k.whole_template, item) + " " + glyph(con::kArrowRight) + answer_text +
         " " + glyph(con::kLineVertical) + " ";
}

void assign_right_answers(Kestro& k) {
  const int total = ask_item_total(k);
  const int choices = ask_choices_per_item(k);
  const bool numbered = ask_numbered(k);
  con::Screen& s = k.screen;
  s.clear();
  int page_counter = 0;
  for (int item = 1; item <= total; ++item) {
    s.write(key_entry(k, item, random_whole(k, choices, 1), numbered));
    ++page_counter;
    if (page_counter % kKeyEntriesPerPage == 0) {
      prompt_esc_or_continue(k);
      s.clear();
    }
  }
  if (page_counter % kKeyEntriesPerPage != 0) prompt_esc_or_continue(k);
}

// --- Item draw: the questions -------------------------------------------------------------

void explain_item_draw(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  s.write_line("This assumes that you wish to draw a certain number of items from");
  s.write_line("a test item bank that has its items numbered in serial order.");
  s.write_line("You will thus be drawing items from a desired range of numbers");
  s.write_line("and will need to know the upper and lower limits of this range.");
  wait_key_continue(k);
}

// Two empty lines, the bell and the message under a refused limit, then the re-do pause.
void refuse_limit(Kestro& k, std::string_view message) {
  k.screen.line_end();
  k.screen.line_end();
  k.console.beep();
  k.screen.write_line(message);
  wait_key_redo(k);
}

struct Range {
  int lower;
  int upper;
  int size() const { return upper - lower + 1; }
};

// Asks the two limits; false when one is refused and the draw is to start again at its
// explanation (a lower limit below 1, or an upper limit below the lower one, which would leave
// nothing to draw and could not be mended by asking the upper limit again).
bool ask_range(Kestro& k, Range& range) {
  con::Screen& s = k.screen;
  s.clear();
  s.write_line("What is the LOWER LIMIT (Lowest Number) of the Range of Numbers");
  s.line_end();
  range.lower = ask_int(k, "That You Wish to Draw From");
  if (range.lower < 1) {
    refuse_limit(k, "Lower Limit can't be less than 1!");
    return false;
  }
  for (;;) {
    s.clear();
    range.upper = ask_int(k, "What is the UPPER LIMIT (Highest Number) of the Range");
    if (range.upper <= kHighestItem) break;
    refuse_limit(k, "Maximum for upper limit is 499!");
  }
  if (range.upper < range.lower) {
    refuse_limit(k, "Upper Limit can't be less than Lower Limit!");
    return false;
  }
  return true;
}

// The refusal of a draw count, or "" for a count that can be drawn. Beyond the upper limit
// comes first; a count beyond the items of the range could never be filled without
// repetition, and a negative one would list nonsense.
std::string draw_count_refusal(const Range& range, int count) {
  if (count > range.upper) return "Can't have more numbers than upper limit!";
  if (count > range.size()) {
    return "Can't have more numbers than the" + con::print_int(range.size()) + "in the range!";
  }
  if (count < 0) return "Can't draw fewer than 0 numbers!";
  return "";
}

int ask_draw_count(Kestro& k, const Range& range) {
  con::Screen& s = k.screen;
  for (;;) {
    s.clear();
    s.write_line("How Many Items Would You Like to Draw Out of the Range");
    s.line_end();
    s.write("of Items from" + con::print_int(range.lower) + "to" + con::print_int(range.upper));
    const int count = ask_int(k, "");
    const std::string refusal = draw_count_refusal(range, count);
    if (refusal.empty()) return count;
    k.console.beep();
    write_at(s, 7, 1, refusal);
    wait_key_redo(k);
  }
}

// --- Item draw: drawing and listing -------------------------------------------------------

// How often each item number was taken (0 or 1), slots 0 to 499.
using DrawnMarks = std::array<int16_t, kHighestItem + 1>;

// Draws score_count items of the range into score_list without repetition: a number already
// taken is drawn again until a new one comes. score_count must not exceed the range's size.
void select_items(Kestro& k, const Range& range, DrawnMarks& marks) {
  k.screen.clear();
  write_at(k.screen, 11, 31, "Selecting...");
  for (int x = range.lower; x <= range.upper; ++x) marks[x] = 0;
  for (int j = 1; j <= k.score_count; ++j) {
    int x = 0;
    do {
      x = random_whole(k, range.size(), range.lower);
      k.score_list[j] = static_cast<int16_t>(x);
    } while (marks[x] != 0);
    ++marks[x];
  }
}

// A list of item numbers, 20 to a line under its two heading lines, paused and cleared when
// 23 lines are full.
class ItemList {
 public:
  ItemList(Kestro& k, int count, std::string_view what, const Range& range) : k_(k) {
    k.screen.clear();
    k.screen.write_line("The" + con::print_int(count) + "Items You Have " + std::string(what) +
                        " from the Range" + con::print_int(range.lower) + "to" +
                        con::print_int(range.upper) + "are:");
    k.screen.line_end();
  }

  // Writes one number; true when it filled the page and the pause came.
  bool add(int item) {
    k_.screen.write(con::format_number(k_.item_template, item));
    ++cells_;
    if (cells_ % kListCellsPerPage != 0) return false;
    pause();
    return true;
  }

  void pause() {
    wait_key_continue(k_);
    k_.screen.clear();
  }

 private:
  Kestro& k_;
  int cells_ = kListHeadingCells;
};

void list_selected(Kestro& k, const Range& range) {
  ItemList list(k, k.score_count, "SELECTED", range);
  bool paused = false;
  for (int j = 1; j <= k.score_count; ++j) paused = list.add(k.score_list[j]);
  if (!paused) list.pause();
}

void list_discarded(Kestro& k, const Range& range, const DrawnMarks& marks) {
  ItemList list(k, range.size() - k.score_count, "DISCARDED", range);
  for (int x = range.lower; x <= range.upper; ++x) {
    const bool paused = marks[x] == 0 && list.add(x);
    if (x == range.upper && !paused) list.pause();
  }
}

void draw_items(Kestro& k) {
  Range range{};
  do {
    explain_item_draw(k);
  } while (!ask_range(k, range));
  k.score_count = static_cast<int16_t>(ask_draw_count(k, range));
  DrawnMarks marks{};
  select_items(k, range, marks);
  sort_scores(k);
  list_selected(k, range);
  list_discarded(k, range, marks);
}

}  // namespace

void run_random_selectors(Kestro& k) {
  seed_random(k, k.console.clock().seconds_since_midnight());
  for (;;) {
    draw_module_menu(k);
    const std::string& key = wait_choice(k, "123");
    if (key == "1") {
      assign_right_answers(k);
    } else if (key == "2") {
      draw_items(k);
    } else {
      k.screen.clear();
      return;
    }
  }
}

}  // namespace kestro
