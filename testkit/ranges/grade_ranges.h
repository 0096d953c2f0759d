// The letter-grade ranges: the limits a_low ... f_high kept in RANGE.DAT (one item line of
// a_low, b_high, b_low, c_high, c_low, d_high, d_low, f_high), the letter a score falls in,
// and menu letter V, the view screen with its change dialogue.
#pragma once

#include <cstdint>
#include <string_view>

#include "testkit/shell/state.h"

namespace kestro {

// The file of the grade ranges, in the current directory.
inline constexpr std::string_view kRangeFile = "RANGE.DAT";

// Reads the eight limits from RANGE.DAT (or from `file`). File failures are skipped silently:
// a missing or unreadable file changes nothing, and a short file leaves the limits it lacks
// as they were. Returns how many limits were read: 8 from a whole file, 0 from none. While
// unsaved_ranges holds limits, RANGE.DAT is not read: those are taken.
int read_grade_ranges(Kestro& k, std::string_view file = kRangeFile);

// Writes the eight limits to RANGE.DAT as one item line, replacing the file, and flushes it.
// Returns false when that failed (the file is then as it was): the limits are kept in
// unsaved_ranges for the rest of the run. A write that succeeds clears unsaved_ranges.
bool write_grade_ranges(Kestro& k);

// The letter grade of a score by the four lower limits as they stand: F below d_low, else D
// below c_low, else C below b_low, else B below a_low, else A.
Letter letter_for(const Kestro& k, int score);

// The range of a letter as the limits stand: from its upper limit down to its lower one (F's
// is 0), and the letter as the screens and reports name it.
struct LetterRange {
  char name;
  int16_t high;
  int16_t low;
};
LetterRange letter_range(const Kestro& k, Letter letter);

// Menu letter V: "GRADE RANGES CURRENTLY SELECTED" (read from RANGE.DAT), <1> back to the
// main menu, <2> the change dialogue, which asks the lower limits of A, B, C and D, writes
// RANGE.DAT (saying so when it cannot) and shows the view again. Ends with a cleared screen.
void show_grade_ranges(Kestro& k);

}  // namespace kestro
