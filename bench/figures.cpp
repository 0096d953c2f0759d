#include "bench/figures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "bench/largest_class.h"
#include "bench/limits.h"
#include "bench/pty_program.h"
#include "bench/verbs.h"
#include "gradebook/classfiles/class_layout.h"

namespace bench {

namespace fs = std::filesystem;

namespace {

// The terminal the programs run in: a modern one, with 24-bit colour.
const std::vector<std::string> kTrueColour = {"COLORTERM=truecolor"};

// The grade sheet's status line for page p, section 1.
std::string sheet_status(int page) {
  return "Page " + std::to_string(page) + " - 1 ";
}

// The scratch folder emptied and holding a fresh largest class.
void fresh_class(const Setup& setup) {
  fs::remove_all(setup.scratch);
  fs::create_directories(setup.scratch);
  write_largest_class(setup.scratch);
}

// A second copy of the largest class, beside the scratch folder, for the limits.
std::string fresh_limit_class(const Setup& setup) {
  const std::string folder = setup.scratch + ".limit";
  fs::remove_all(folder);
  fs::create_directories(folder);
  write_largest_class(folder);
  return folder;
}

// From start-up to the grade sheet of the largest class (Screen #1, SCREEN #2).
void open_class(PtyProgram& p) {
  p.wait_for_text(0, "Screen #1");
  p.send(keys::kEnter);
  p.wait_for_text(0, "SCREEN #2");
  p.send(std::string(kLargestClassName) + std::string(keys::kEnter));
  p.wait_for_text(25, sheet_status(1));
  p.settle();
}

// Sends a key, waits until the screen or the cursor has changed and then for the program to be
// still (a screen discards keys typed ahead before it waits for one).
void press_until_changed(PtyProgram& p, std::string_view key) {
  const std::string before = p.screen().dump();
  p.send(key);
  p.wait_for([&](const ScreenMirror& s) { return s.dump() != before; });
  p.settle();
}

std::string describe(const std::vector<double>& ms) {
  const Spread s = spread(ms);
  char text[120];
  std::snprintf(text, sizeof text, "%.1f ms (%.1f-%.1f, %zu runs)", s.median, s.low, s.high,
                ms.size());
  return text;
}

// A command's times beside the limit for the same work, measured in turn with it run by run:
// both with their spreads, and the median of the ratios of each run to its own limit (a busy
// machine slows both of a pair alike), with their spread.
struct Beside {
  std::string text;
  double ratio;
};

Beside beside_limit(const std::vector<double>& ms, const std::vector<double>& limit_ms) {
  std::vector<double> ratios;
  for (size_t i = 0; i < ms.size() && i < limit_ms.size(); ++i) {
    ratios.push_back(ms[i] / limit_ms[i]);
  }
  const Spread l = spread(limit_ms), r = spread(ratios);
  char text[240];
  std::snprintf(text, sizeof text, "%s; limit %.1f ms (%.1f-%.1f); %.1fx (%.1f-%.1f run by run)",
                describe(ms).c_str(), l.median, l.low, l.high, r.median, r.low, r.high);
  return {text, r.median};
}

double ms_between(Clock::time_point from, Clock::time_point to) {
  return Millis(to - from).count();
}

long count_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
}

// Whether the names file holds its valid names in ascending order.
bool names_sorted(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string previous, name(gb::kNamesRecordLength, ' ');
  while (in.read(name.data(), gb::kNamesRecordLength)) {
    if (name[0] == ' ' || name[0] == '\0') continue;
    if (name < previous) return false;
    previous = name;
  }
  return !previous.empty();
}

}  // namespace

Spread spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  const double median = n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  return {median, v.front(), v.back()};
}

Figure calculate_figure(const Setup& setup) {
  fresh_class(setup);
  PtyProgram p(setup.tallowaybook, setup.scratch, kTrueColour);
  open_class(p);
  const std::string limit_folder = fresh_limit_class(setup);
  std::vector<double> times, limits;
  for (int run = 0; run < setup.runs; ++run) {
    limits.push_back(calculate_limit_ms(limit_folder));
    p.send(keys::kF2);
    p.wait_for_text(3, "Calculate Menu");
    for (size_t i = 0; i < kSubsetNames.size(); ++i) {
      p.send(std::string(kSubsetNames[i]) + std::string(keys::kEnter));
      if (i + 1 < kSubsetNames.size()) {
        p.wait_for_text(static_cast<int>(12 + i), " " + std::to_string(i + 2) + "  \u2502");
      }
    }
    p.wait_for_text(0, " Output to");
    p.settle();
    const Clock::time_point chosen = p.send(keys::kEnter);  // "SCREEN  "
    const Clock::time_point shown = p.wait_for_text(25, "Press any key to continue");
    times.push_back(ms_between(chosen, shown));
    p.settle();
    for (int section = 1; section <= 5; ++section) press_until_changed(p, keys::kEnter);
    p.wait_for_text(25, sheet_status(1));
    p.settle();
  }
  const Spread s = spread(times);
  const Beside b = beside_limit(times, limits);
  return {"Calculate, nine subset names, largest class", "< 100 ms, <= 2x limit", b.text,
          s.median < 100 && b.ratio <= 2};
}

Figure sort_figure(const Setup& setup) {
  std::vector<double> times, limits;
  for (int run = 0; run < setup.runs; ++run) {
    limits.push_back(sort_limit_ms(fresh_limit_class(setup)));
    fresh_class(setup);
    PtyProgram p(setup.tallowaybook, setup.scratch, kTrueColour);
    open_class(p);
    p.send(keys::kF4);
    p.wait_for_text(0, "SCREEN #9");
    p.settle();
    const Clock::time_point chosen = p.send(keys::kEnter);  // "SORT and COMPRESS"
    const Clock::time_point shown = p.wait_for_text(25, sheet_status(kLargestPages));
    times.push_back(ms_between(chosen, shown));
    p.settle();
    p.terminate();
    const std::string names = std::string(kLargestClassName) + std::string(gb::kNamesExtension);
    if (!names_sorted(setup.scratch + "/" + names)) {
      throw std::runtime_error("sort and compress left the names out of order");
    }
  }
  const Spread s = spread(times);
  const Beside b = beside_limit(times, limits);
  return {"Sort and compress, largest class", "< 1 s, <= 2x limit", b.text,
          s.median < 1000 && b.ratio <= 2};
}

Figure print_figure(const Setup& setup) {
  const long expected_lines = kLargestPages * 3L * 66;  // three sheets of 66 lines a page
  const std::string printer = setup.scratch + "/PRINTER.TXT";
  std::vector<double> times, limits;
  size_t updates = 0;
  bool once_a_frame = true;
  fresh_class(setup);
  const std::string limit_folder = fresh_limit_class(setup);
  for (int run = 0; run < setup.runs; ++run) {
    limits.push_back(print_limit_ms(limit_folder, limit_folder + "/PRINTER.TXT"));
    fs::remove(printer);
    PtyProgram p(setup.tallowaybook, setup.scratch, kTrueColour);
    open_class(p);
    p.send(keys::kF3);
    p.wait_for_text(0, "SCREEN #7");
    p.settle();
    p.reset_bursts();
    const Clock::time_point chosen = p.send(keys::kEnter);  // "Print Continuously"
    // The printing updates the terminal every frame until it is over and the sheet waits for
    // a key; the last bytes are the sheet drawn again.
    Clock::time_point done = p.settle(Millis(500));
    for (int i = 0; i < 60 && count_lines(printer) < expected_lines; ++i) done = p.settle();
    if (count_lines(printer) != expected_lines || !p.screen().shows(25, sheet_status(1))) {
      throw std::runtime_error("the printing did not end with " + std::to_string(expected_lines) +
                               " lines\n" + p.screen().dump());
    }
    times.push_back(ms_between(chosen, done));
    // At most one update per 16 ms frame, besides the first and the last; single gaps may
    // look shorter, as the bytes reach the benchmark with the delays of a busy machine.
    const std::vector<Clock::time_point>& bursts = p.bursts();
    updates = std::max(updates, bursts.size());
    once_a_frame = once_a_frame && static_cast<double>(bursts.size()) <= times.back() / 16 + 2;
    p.terminate();
  }
  const Spread s = spread(times);
  const Beside b = beside_limit(times, limits);
  char text[300];
  std::snprintf(text, sizeof text, "%s; at most %zu terminal updates", b.text.c_str(), updates);
  return {"Print whole largest gradebook (2,500 screens)", "< 2 s, <= 1 update/frame, <= 2x limit",
          text, s.median < 2000 && once_a_frame && b.ratio <= 2};
}

Figure start_up_figure(const Setup& setup, bool gradebook) {
  fs::remove_all(setup.scratch);
  fs::create_directories(setup.scratch);
  if (!gradebook) fs::copy_file(setup.range_dat, setup.scratch + "/RANGE.DAT");
  const std::string program = gradebook ? setup.tallowaybook : setup.kestro;
  const std::string first_screen = gradebook ? "Screen #1" : "Press Letter of Your Choice";
  std::vector<double> times;
  for (int run = 0; run < std::max(setup.runs, 20); ++run) {
    PtyProgram p(program, setup.scratch, kTrueColour);
    const Clock::time_point shown = p.wait_for_text(0, first_screen);
    times.push_back(ms_between(p.started(), shown));
    p.terminate();
  }
  const Spread s = spread(times);
  return {std::string("Start-up to first screen, ") + (gradebook ? "tallowaybook" : "kestro"),
          "< 20 ms", describe(times), s.median < 20};
}

std::vector<Figure> terminal_bytes_figures(const Setup& setup) {
  std::vector<Figure> figures;
  for (const bool true_colour : {true, false}) {
    fresh_class(setup);  // the program saves the page on screen when it is ended
    const std::vector<std::string> env = true_colour ? kTrueColour : std::vector<std::string>{};
    const std::string colours = true_colour ? " (24-bit colour)" : " (16 colours)";
    PtyProgram p(setup.tallowaybook, setup.scratch, env);
    open_class(p);
    // From the Date of grade column 1 down to student 1's grade in that column.
    for (int i = 0; i < 3; ++i) press_until_changed(p, keys::kDown);
    long before = p.bytes();
    press_until_changed(p, "5");
    const long typed = p.bytes() - before;
    before = p.bytes();
    p.send(keys::kPgDn);
    p.wait_for_text(25, "Page 1 - 2 ");
    p.settle();
    const long section = p.bytes() - before;
    figures.push_back({"Bytes for one typed character in a grade cell" + colours, "<= 32 B",
                       std::to_string(typed) + " B", typed <= 32});
    figures.push_back({"Bytes for a full section change" + colours, "< 8 KB",
                       std::to_string(section) + " B", section < 8192});
  }
  return figures;
}

std::vector<Figure> idle_cpu_figures(const Setup& setup) {
  std::vector<Figure> figures;
  for (const bool gradebook : {true, false}) {
    fresh_class(setup);
    fs::copy_file(setup.range_dat, setup.scratch + "/RANGE.DAT");
    PtyProgram p(gradebook ? setup.tallowaybook : setup.kestro, setup.scratch, kTrueColour);
    if (gradebook) {
      open_class(p);
    } else {
      p.wait_for_text(0, "Press Letter of Your Choice");
      p.settle();
    }
    const CpuUse before = cpu_use(p.pid());
    std::this_thread::sleep_for(std::chrono::seconds(5));  // the interval measured
    const CpuUse after = cpu_use(p.pid());
    const long long ns = after.ns - before.ns;
    const long long runs = after.runs - before.runs;
    char text[120];
    std::snprintf(text, sizeof text, "%.3f ms, %lld wake-ups", static_cast<double>(ns) / 1e6, runs);
    figures.push_back({std::string("CPU waiting 5 s for a key, ") +
                           (gradebook ? "tallowaybook (sheet)" : "kestro (main menu)"),
                       "0", text, ns == 0 && runs == 0});
  }
  return figures;
}

std::vector<Figure> class_csv_figures(const Setup& setup) {
  const std::string name(kLargestClassName);
  fresh_class(setup);
  const std::string limit_folder = fresh_limit_class(setup);
  // The CSV the import reads, and the check that it is the whole class.
  run_ms({setup.tallowaybook, "export", name, "-o", "class.csv"}, setup.scratch);
  const std::string csv = setup.scratch + "/class.csv";
  if (count_lines(csv) != 4 + gb::kStudents) throw std::runtime_error("the export is not whole");
  std::vector<double> exports, export_limits, imports, import_limits;
  const std::string copy = setup.scratch + "/copy", limit_copy = limit_folder + "/copy";
  for (int run = 0; run <= setup.runs; ++run) {  // run 0 reads the files into the page cache
    const double limit = export_limit_ms(limit_folder);
    const double export_ms = run_ms({setup.tallowaybook, "export", name}, setup.scratch);
    for (const std::string& folder : {copy, limit_copy}) {
      fs::remove_all(folder);
      fs::create_directories(folder);
    }
    const double import_limit = import_limit_ms(csv, limit_copy);
    const double import_ms = run_ms({setup.tallowaybook, "import", name, "../class.csv"}, copy);
    const std::string marks = name + std::string(gb::kMarksExtension);
    if (fs::file_size(copy + "/" + marks) != fs::file_size(setup.scratch + "/" + marks) ||
        fs::file_size(limit_copy + "/" + marks) != fs::file_size(copy + "/" + marks)) {
      throw std::runtime_error("the import did not write the whole marks file");
    }
    if (run == 0) continue;
    export_limits.push_back(limit);
    exports.push_back(export_ms);
    import_limits.push_back(import_limit);
    imports.push_back(import_ms);
  }
  // A restore of the largest class from a backup of it: each run keeps the class as it was as
  // a new backup, which the next run puts back.
  std::vector<double> restores, restore_limits;
  const std::string backup = "backups/" + name + "/0001-20260101-000000-restore";
  for (const std::string& folder : {setup.scratch, limit_folder}) {
    fs::remove_all(folder + "/copy");
    fs::create_directories(folder + "/" + backup);
    for (const char* ext : {".grd", ".nam", ".mrk"}) {
      fs::copy_file(folder + "/" + name + ext, folder + "/" + backup + "/" + name + ext);
    }
  }
  for (int run = 0; run <= setup.runs; ++run) {
    fs::remove_all(limit_folder + "/backups/" + name + "/0001");
    const double limit = restore_limit_ms(limit_folder, limit_folder + "/" + backup);
    const double restore_ms = run_ms({setup.tallowaybook, "restore", name}, setup.scratch);
    if (fs::file_size(setup.scratch + "/" + name + std::string(gb::kMarksExtension)) !=
        fs::file_size(limit_folder + "/" + name + std::string(gb::kMarksExtension))) {
      throw std::runtime_error("the restore did not put the whole marks file back");
    }
    if (run == 0) continue;
    restore_limits.push_back(limit);
    restores.push_back(restore_ms);
  }
  std::vector<Figure> figures;
  for (const auto& [what, times, limits] :
       {std::tuple{"tallowaybook export, largest class", exports, export_limits},
        std::tuple{"tallowaybook import, largest class", imports, import_limits},
        std::tuple{"tallowaybook restore, largest class", restores, restore_limits}}) {
    const Beside b = beside_limit(times, limits);
    figures.push_back(
        {what, "< 100 ms, <= 5x limit", b.text, spread(times).median < 100 && b.ratio <= 5});
  }
  return figures;
}

Figure report_figure(const Setup& setup) {
  const std::string name(kLargestClassName);
  fresh_class(setup);
  const std::string limit_folder = fresh_limit_class(setup);
  // Once into a file, to see that the page is whole and know its size; then timed on
  // standard output (/dev/null), as the limit writes it: a flush of the file to the disk is
  // the same for any program and no part of making the page.
  const std::string page = setup.scratch + "/report.html";
  run_ms({setup.tallowaybook, "report", name, "--html", "report.html"}, setup.scratch);
  std::vector<double> times, limits;
  for (int run = 0; run <= setup.runs; ++run) {  // run 0 reads the files into the page cache
    const double ms = run_ms({setup.tallowaybook, "report", name, "--html", "-"}, setup.scratch);
    const double limit = report_limit_ms(limit_folder, fs::file_size(page));
    if (run == 0) continue;
    times.push_back(ms);
    limits.push_back(limit);
  }
  // The page must hold the class and its 100 cards.
  std::string html(fs::file_size(page), '\0');
  std::ifstream(page, std::ios::binary)
      .read(html.data(), static_cast<std::streamsize>(html.size()));
  size_t cards = 0;
  for (size_t at = 0; (at = html.find("class=\"card own-page\"", at)) != std::string::npos; ++at) {
    ++cards;
  }
  if (cards != static_cast<size_t>(gb::kStudents))
    throw std::runtime_error("the report is not whole");
  const Beside b = beside_limit(times, limits);
  char measured[360];
  std::snprintf(measured, sizeof measured, "%s; the page %.1f MB", b.text.c_str(),
                static_cast<double>(html.size()) / 1e6);
  return {"tallowaybook report, largest class, 100 cards", "< 200 ms", measured,
          spread(times).median < 200};
}

}  // namespace bench
