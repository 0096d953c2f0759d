// The speed of kestro's verbs on large files: `kestro items` on 10,000 students x 200 items
// (its report and its page, --html) and `kestro stats` on 100,000 scores, each a process of its own
// with its report sent to /dev/null, beside the machine's limit for the same work: a process that
// only reads the file once and cuts it into fields (tk_bench --scan FILE).
#pragma once

#include <string>
#include <vector>

#include "bench/figures.h"

namespace bench {

// Runs argv in `dir`, its standard output sent to /dev/null: the time from the fork to its
// end. Throws std::runtime_error unless it ends with status 0.
double run_ms(const std::vector<std::string>& argv, const std::string& dir);

// Writes the two files into the scratch folder and times both verbs and the scans.
std::vector<Figure> verb_figures(const Setup& setup);

// The limit of `kestro items` on the benchmark's sheet: the same work done by plain fast code
// (the file read once and split, every answer scored against the key, the totals, the upper
// and lower groups of 27 % in order of total, the options each group chose, D and the
// point-biserial of each item against the total of the others, mean, SD and KR-20); prints a
// line of results. Returns 0, or 1 when the file cannot be read or is not such a sheet.
int items_limit(const char* path);

// The scan: reads `path` in 64 KB blocks and counts its fields (commas and line ends); prints
// the count. Returns 0, or 1 when the file cannot be read.
int scan_file(const char* path);

}  // namespace bench
