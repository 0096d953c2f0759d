// The letter-grade ranges (model/grade_ranges.h) kept in RANGE.DAT, one item line of a_low,
// b_high, b_low, c_high, c_low, d_high, d_low, f_high; and menu letter V, the view screen with
// its change dialogue.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/files.h"
#include "testkit/model/grade_ranges.h"
#include "testkit/shell/state.h"

namespace kestro {

// The file of the grade ranges, in the current directory.
inline constexpr std::string_view kRangeFile = "RANGE.DAT";

// Reads the eight limits from `file` into `ranges` through `files` (file number 1 must be
// free). File failures are skipped silently: a missing or unreadable file changes nothing,
// and a short file leaves the limits it lacks as they were. Returns how many limits were
// read: 8 from a whole file, 0 from none.
int read_range_file(con::Files& files, std::string_view file, GradeRanges& ranges);

// The ranges of the program: k.ranges from RANGE.DAT as read_range_file reads it; while
// unsaved_ranges holds ranges, RANGE.DAT is not read: those are taken (and 8 returned).
int read_grade_ranges(Kestro& k);

// Writes the eight limits to RANGE.DAT as one item line, replacing the file, and flushes it.
// Returns false when that failed (the file is then as it was): the ranges are kept in
// unsaved_ranges for the rest of the run. A write that succeeds clears unsaved_ranges.
bool write_grade_ranges(Kestro& k);

// Menu letter V: "GRADE RANGES CURRENTLY SELECTED" (read from RANGE.DAT), <1> back to the
// main menu, <2> the change dialogue, which asks the lower limits of A, B, C and D, writes
// RANGE.DAT (saying so when it cannot) and shows the view again. Ends with a cleared screen.
void show_grade_ranges(Kestro& k);

}  // namespace kestro
