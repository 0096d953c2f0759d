#include "bench/verbs.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kStudents = 10000;
constexpr int kItems = 200;
constexpr int kScores = 100000;

// A small linear congruential generator: the same files on every run.
struct Lcg {
  uint64_t state = 12345;
  uint32_t next(uint32_t bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The product wraps modulo 2^64, which leaves the low bits with short cycles, so the upper 31
    // are used. The result is from 0 to bound - 1; `bound` must not be 0.
    return static_cast<uint32_t>(state >> 33) % bound;
  }
};

// A response sheet: a header, the key, and students whose answers agree with the key more
// often the higher they stand, with some left blank.
void write_sheet(const std::string& path) {
  Lcg random;
  std::string key;
  for (int i = 0; i < kItems; ++i) key += static_cast<char>('A' + random.next(4));
  std::string out = "Student";
  for (int i = 1; i <= kItems; ++i) out += ",Q" + std::to_string(i);
  out += "\r\nKEY";
  for (char k : key) out += std::string(",") + k;
  out += "\r\n";
  for (int s = 0; s < kStudents; ++s) {
    out += "s" + std::to_string(s);
    for (int i = 0; i < kItems; ++i) {
      const int roll = static_cast<int>(random.next(100));
      out += ',';
      // The comma is already out, so the field stays empty and the row keeps its 200 answers.
      if (roll < 3) continue;  // no answer
      // The threshold rises with the student's number: 40 for student 0, 65 for student 5000, 89
      // for student 9999. Rolls from 3 up to it copy the key; the others draw a letter, which
      // still matches the key one time in four.
      out += roll < 40 + 50 * s / kStudents ? key[i] : static_cast<char>('A' + random.next(4));
    }
    out += "\r\n";
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // timed process opens it.
  std::ofstream(path, std::ios::binary) << out;
}

// Scores from 0 to 100, some with a half.
void write_scores(const std::string& path) {
  Lcg random;
  std::string out = "Score\r\n";
  for (int i = 0; i < kScores; ++i) {
    out += std::to_string(random.next(100)) + (random.next(4) == 0 ? ".5" : "") + "\r\n";
  }
  std::ofstream(path, std::ios::binary) << out;
}

Spread time_runs(const std::vector<std::string>& argv, const std::string& dir, int runs) {
  // This run's time is dropped.
  run_ms(argv, dir);  // the file into the page cache
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) ms.push_back(run_ms(argv, dir));
  return spread(ms);
}

std::string self() {
  return fs::read_symlink("/proc/self/exe").string();
}

// kestro stats beside reading and splitting its file alone.
Figure stats_figure(const Setup& setup, const std::string& file) {
  const Spread verb_time = time_runs({setup.kestro, "stats", file}, setup.scratch, setup.runs);
  const Spread scan_time = time_runs({self(), "--scan", file}, setup.scratch, setup.runs);
  char measured[200];
  std::snprintf(measured, sizeof measured,
                "%.1f ms (%.1f-%.1f); reading and splitting the file alone: %.1f ms (%.1f-%.1f)",
                verb_time.median, verb_time.low, verb_time.high, scan_time.median, scan_time.low,
                scan_time.high);
  return {"kestro stats, 100,000 scores", "< 50 ms", measured, verb_time.median < 50};
}

// kestro items (with `options`) beside its limit (items_limit in a process of its own), run
// in turn with it; the ratio is the median of each run's to its own limit's.
Figure items_figure(const Setup& setup, const std::string& file,
                    const std::vector<std::string>& options, const std::string& name,
                    double target_ms, double most_ratio) {
  std::vector<std::string> verb{setup.kestro, "items", file};
  verb.insert(verb.end(), options.begin(), options.end());
  const std::vector<std::string> limit{self(), "--items-limit", file};
  run_ms(verb, setup.scratch);  // the file into the page cache
  std::vector<double> times, limits, ratios;
  for (int i = 0; i < setup.runs; ++i) {
    limits.push_back(run_ms(limit, setup.scratch));
    times.push_back(run_ms(verb, setup.scratch));
    ratios.push_back(times.back() / limits.back());
  }
  const Spread t = spread(times), l = spread(limits), r = spread(ratios);
  char measured[240];
  std::snprintf(measured, sizeof measured,
                "%.1f ms (%.1f-%.1f); limit %.1f ms (%.1f-%.1f); %.1fx (%.1f-%.1f run by run)",
                t.median, t.low, t.high, l.median, l.low, l.high, r.median, r.low, r.high);
  char target[60];
  std::snprintf(target, sizeof target, "< %.0f ms, <= %.0fx limit", target_ms, most_ratio);
  return {name, target, measured, t.median < target_ms && r.median <= most_ratio};
}

}  // namespace

// `argv` needs at least two entries, as the error message reads argv[1]. The child changes folder
// before execv, which does not search PATH, so a relative program path is taken from `dir`.
// Standard error stays the caller's.
double run_ms(const std::vector<std::string>& argv, const std::string& dir) {
  const Clock::time_point start = Clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::dup2(null, 1) < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  // An exit by signal, a nonzero status and the child's own 127 for a failed setup or exec all end
  // here.
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(argv[0] + " " + argv[1] + " failed");
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<Figure> verb_figures(const Setup& setup) {
  fs::remove_all(setup.scratch);
  fs::create_directories(setup.scratch);
  write_sheet(setup.scratch + "/SHEET.CSV");
  write_scores(setup.scratch + "/SCORES.CSV");
  fs::copy_file(setup.range_dat, setup.scratch + "/RANGE.DAT");
  // The page of the same analysis, its item map of 200 points and a chart per item, beside
  // the same limit: the analysis alone, without the page.
  return {items_figure(setup, "SHEET.CSV", {}, "kestro items, 10,000 students x 200 items", 100, 3),
          items_figure(setup, "SHEET.CSV", {"--html", "-"},
                       "kestro items --html (item map), 10,000 x 200", 200, 5),
          stats_figure(setup, "SCORES.CSV")};
}

int items_limit(const char* path) {
  const int fd = ::open(path, O_RDONLY);
  if (fd < 0) return 1;
  std::string bytes;
  static char block[64 * 1024];
  for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) bytes.append(block, size_t(n));
  ::close(fd);
  // The lines: the heading, the key, then one row per student of an id and kItems answers,
  // each answer an option 0-6 or 7 for none.
  constexpr uint8_t kNone = 7;
  std::vector<uint8_t> answers, key;
  answers.reserve(bytes.size() / 2);
  // One pass over the bytes: a comma ends a field, a line end a row; the first field of a row
  // is the id, and an answer field holds one letter or nothing.
  int line = 0;
  int field = 0;
  uint8_t answer = kNone;
  for (const char c : bytes) {
    if (c == ',' || c == '\n') {
      if (field > 0 && line > 0) (line == 1 ? key : answers).push_back(answer);
      answer = kNone;
      ++field;
      if (c == '\n') {
        if (field != kItems + 1) return 1;
        ++line;
        field = 0;
      }
    } else if (field > 0 && line > 0 && c != '\r') {
      if (c < 'A' || c > 'G') return 1;
      answer = static_cast<uint8_t>(c - 'A');
    }
  }
  const size_t students = answers.size() / kItems;
  // Scores, totals, and the order of totals, highest first, equal ones in sheet order.
  std::vector<int> totals(students, 0);
  for (size_t s = 0; s < students; ++s) {
    for (int i = 0; i < kItems; ++i) totals[s] += answers[s * kItems + i] == key[i];
  }
  std::vector<int> order(students);
  for (size_t s = 0; s < students; ++s) order[s] = static_cast<int>(s);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return totals[a] > totals[b]; });
  const size_t g = students * 27 / 100;
  // Per item: the options chosen by the upper, middle and lower groups, the right answers and
  // the sum of the totals of those who got it right, from which the point-biserial of the item
  // against the total of the others follows.
  std::vector<std::array<std::array<int, 8>, 3>> chosen(kItems);
  std::vector<int64_t> right(kItems, 0), right_total(kItems, 0);
  int64_t sum = 0, sum_sq = 0;
  for (size_t rank = 0; rank < students; ++rank) {
    const size_t s = static_cast<size_t>(order[rank]);
    const int group = rank < g ? 0 : rank >= students - g ? 2 : 1;
    const int64_t total = totals[s];
    sum += total;
    sum_sq += total * total;
    const uint8_t* row = answers.data() + s * kItems;
    for (int i = 0; i < kItems; ++i) {
      ++chosen[i][group][row[i]];
      if (row[i] == key[i]) {
        ++right[i];
        right_total[i] += total;
      }
    }
  }
  const double n = static_cast<double>(students);
  const double mean = static_cast<double>(sum) / n;
  const double variance = static_cast<double>(sum_sq) / n - mean * mean;
  double pq = 0, out = 0;
  for (int i = 0; i < kItems; ++i) {
    const double r = static_cast<double>(right[i]);
    const double p = r / n;
    pq += p * (1 - p);
    // The others' total: the total less the item, for each student.
    const double rest_sum = static_cast<double>(sum) - r;
    const double rest_sq = static_cast<double>(sum_sq - 2 * right_total[i] + right[i]);
    const double rest_mean = rest_sum / n;
    const double rest_sd = std::sqrt(rest_sq / n - rest_mean * rest_mean);
    const double mean_right = r > 0 ? (static_cast<double>(right_total[i]) - r) / r : 0;
    const double point_biserial =
        rest_sd > 0 && p < 1 ? (mean_right - rest_mean) / rest_sd * std::sqrt(p / (1 - p)) : 0;
    const double d =
        g > 0 ? (chosen[i][0][key[i]] - chosen[i][2][key[i]]) / static_cast<double>(g) : 0;
    out += point_biserial + d;
  }
  const double kr20 = kItems / (kItems - 1.0) * (1 - pq / variance);
  std::printf("%.2f %.2f %.2f %.4f\n", mean, std::sqrt(variance), kr20, out);
  return 0;
}

int scan_file(const char* path) {
  const int fd = ::open(path, O_RDONLY);
  if (fd < 0) return 1;
  static char block[64 * 1024];
  long fields = 0;
  for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) {
    // Each comparison adds 0 or 1: "KEY,A,B" with its line end counts 3 fields.
    for (ssize_t i = 0; i < n; ++i) fields += block[i] == ',' || block[i] == '\n';
  }
  ::close(fd);
  // Printing the count makes the loop's result observable, so the compiler cannot drop the
  // counting.
  std::printf("%ld\n", fields);
  return 0;
}

}  // namespace bench
