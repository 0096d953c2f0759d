#include "testkit/ranges/grade_ranges.h"

#include <array>
#include <climits>
#include <string>
#include <string_view>

#include "console/entry.h"
#include "console/numbers.h"
#include "testkit/shell/draw.h"
#include "testkit/shell/error_policy.h"
#include "testkit/shell/prompts.h"

namespace kestro {

namespace {

constexpr int kRangeFileNumber = 1;

// The limits in their order in RANGE.DAT.
constexpr std::array<int16_t GradeRanges::*, 8> kFileOrder{
    &GradeRanges::a_low, &GradeRanges::b_high, &GradeRanges::b_low, &GradeRanges::c_high,
    &GradeRanges::c_low, &GradeRanges::d_high, &GradeRanges::d_low, &GradeRanges::f_high};

// The upper limit of the band below band i, which follows from the lower limit asked.
int16_t GradeRanges::*next_high(size_t i) {
  return i + 1 < kBands.size() ? kBands[i + 1].high : &GradeRanges::f_high;
}

std::string limit_text(const Kestro& k, int16_t limit) {
  return con::format_number(k.whole_template, limit);
}

// "GRADE RANGES CURRENTLY SELECTED" and the five bands, then the two choices.
void draw_view_screen(Kestro& k) {
  con::Screen& s = k.screen;
  write_at(s, 1, 22, "GRADE RANGES CURRENTLY SELECTED");
  for (int letter = 0; letter < kLetterCount; ++letter) {
    const LetterRange range = letter_range(k.ranges, static_cast<Letter>(letter));
    write_at(s, 4 + 2 * letter, 30,
             std::string(1, range.name) + " :  " + limit_text(k, range.high) + "  to " +
                 limit_text(k, range.low));
  }
  write_at(s, 16, 20, "Choose Action:");
  write_at(s, 18, 23, "<1>  OK As Is -- Go to Main Menu");
  write_at(s, 20, 23, "<2>  Change Ranges");
  show_choice_hint(k);
}

void show_explanation(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  for (std::string_view line : {
           "Let's start with the range for the 'A' grades.  The upper limit of the 'A'",
           "range, of course, is always 100.  Thus, you will only need to set the lower",
           "limit for the range.  As you proceed through this routine to assign grade",
           "ranges, you will find that you only need to specify the LOWER limit for each",
           "range.  I will automatically calculate each upper limit for you.",
           "",
           "If you realize at any point that you have made an erroneous entry and",
           "wish to start over, simply enter the letter <X> when prompted for input.",
       }) {
    s.write_line(line);
  }
  prompt_esc_or_continue(k);
}

// The question screen of band i: the bands set so far, the upper limit just set, and the
// question. Returns the answer as typed (without surrounding blanks).
std::string ask_lower_limit(Kestro& k, size_t i) {
  con::Screen& s = k.screen;
  s.clear();
  show_start_over_hint(k);
  const Band& band = kBands[i];
  const std::string letter(1, band.letter);
  if (i == 0) {
    return con::entry_text(k.console,
                           "What number (score) do you wish for the LOWER limit of the 'A' range");
  }
  const GradeRanges& ranges = k.ranges;
  s.write_line("A :  100  to " + con::print_int(ranges.a_low));
  for (size_t j = 1; j < i; ++j) {
    s.write_line(std::string(1, kBands[j].letter) + " :  " +
                 con::print_int(ranges.*kBands[j].high) + " to " +
                 con::print_int(ranges.*kBands[j].low));
  }
  s.write_line("The upper limit of the '" + letter +
               "' range has been set to: " + con::print_int(ranges.*band.high));
  return con::entry_text(
      k.console, "What number do you wish for the LOWER limit of the '" + letter + "' range");
}

enum class Answer { kAccepted, kAskAgain, kStartOver };

// Checks the answer for band i and stores it; on acceptance sets the next upper limit.
Answer take_lower_limit(Kestro& k, size_t i, const std::string& answer) {
  if (answer == "X" || answer == "x") return Answer::kStartOver;
  const Band& band = kBands[i];
  int16_t limit = 0;
  // An answer beyond the 16-bit range would be an overflow that keeps the old limit; it is
  // refused like an answer without a number, so no limit is ever taken that was not typed.
  // The lowest 16-bit value is refused too: the upper limit below it would not fit.
  const bool fits = skip_errors([&] { limit = con::nearest_int(con::text_to_number(answer)); });
  if (!fits || limit == INT16_MIN) {
    k.console.beep();
    return Answer::kAskAgain;
  }
  k.ranges.*band.low = limit;
  if (limit == 0) {
    k.console.beep();
    return Answer::kAskAgain;
  }
  const int16_t high = k.ranges.*band.high;
  if (limit >= high) {
    k.screen.line_end();
    k.screen.write((i == 0 ? "Must be less than:  " : "Must be less than: ") +
                   con::print_int(high));
    prompt_esc_or_continue(k);
    return Answer::kAskAgain;
  }
  k.ranges.*next_high(i) = static_cast<int16_t>(limit - 1);
  return Answer::kAccepted;
}

// The change dialogue: the explanation, the four lower limits (X starts over), then the limits
// written to RANGE.DAT and read back.
void change_grade_ranges(Kestro& k) {
  show_explanation(k);
  for (size_t i = 0; i < kBands.size();) {
    switch (take_lower_limit(k, i, ask_lower_limit(k, i))) {
      case Answer::kAccepted:
        ++i;
        break;
      case Answer::kAskAgain:
        break;
      case Answer::kStartOver:
        show_explanation(k);
        i = 0;
        break;
    }
  }
  k.screen.clear();
  write_at(k.screen, 1, 1, "Writing Ranges to Disk...");
  if (!write_grade_ranges(k)) report_not_written(k, kRangeFile, "ranges");
  read_grade_ranges(k);
}

}  // namespace

int read_range_file(con::Files& files, std::string_view file, GradeRanges& ranges) {
  skip_errors([&] { files.open_input(file, kRangeFileNumber); });
  int read = 0;
  for (int16_t GradeRanges::*limit : kFileOrder) {
    read +=
        skip_errors([&] { ranges.*limit = con::nearest_int(files.read_number(kRangeFileNumber)); });
  }
  skip_errors([&] { files.close(kRangeFileNumber); });
  return read;
}

int read_grade_ranges(Kestro& k) {
  if (k.unsaved_ranges) {
    k.ranges = *k.unsaved_ranges;
    return static_cast<int>(kFileOrder.size());
  }
  return read_range_file(k.files, kRangeFile, k.ranges);
}

bool write_grade_ranges(Kestro& k) {
  std::vector<con::Item> items;
  for (int16_t GradeRanges::*limit : kFileOrder) items.emplace_back(int{k.ranges.*limit});
  bool written = skip_errors([&] { k.files.open_output(kRangeFile, kRangeFileNumber); });
  written &= skip_errors([&] { k.files.write_items(kRangeFileNumber, items); });
  written &= skip_errors([&] { k.files.close(kRangeFileNumber); });
  written &= skip_errors([&] { k.files.sync_all(); });  // the new file and its name on the disk
  k.unsaved_ranges.reset();
  if (!written) k.unsaved_ranges = k.ranges;
  return written;
}

void show_grade_ranges(Kestro& k) {
  for (;;) {
    k.screen.clear();
    read_grade_ranges(k);
    draw_view_screen(k);
    if (wait_choice(k, "12") == "1") {
      k.screen.clear();
      return;
    }
    change_grade_ranges(k);
  }
}

}  // namespace kestro
