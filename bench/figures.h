// The benchmark's figures: each drives a built program in a pseudo-terminal with the keys a
// teacher presses, over the largest class, and returns what it measured against its target.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Setup {
  std::string tallowaybook;  // the built programs
  std::string kestro;
  std::string range_dat;  // the RANGE.DAT delivered with kestro
  std::string scratch;    // a folder the benchmark may empty and fill
  int runs = 5;           // repetitions of each timed figure
  std::string only;       // one group of figures ("calculate", "sort", ...); "" all
};

struct Figure {
  std::string name;
  std::string target;
  std::string measured;
  bool met = false;
};

// The median of a figure's timed runs, with the fastest and the slowest.
struct Spread {
  double median, low, high;
};
Spread spread(std::vector<double> ms);

Figure calculate_figure(const Setup& setup);
Figure sort_figure(const Setup& setup);
Figure print_figure(const Setup& setup);
Figure start_up_figure(const Setup& setup, bool gradebook);
std::vector<Figure> terminal_bytes_figures(const Setup& setup);
std::vector<Figure> idle_cpu_figures(const Setup& setup);
// tallowaybook export, import and restore of the largest class, each a process of its own,
// beside the limit for the same work.
std::vector<Figure> class_csv_figures(const Setup& setup);
// tallowaybook report of the largest class (100 report cards) to /dev/null, beside the limit
// for the same work (limits.h: report_limit_ms with the page's size).
Figure report_figure(const Setup& setup);

}  // namespace bench
