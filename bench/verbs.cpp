/*
 * Measures two verbs as whole processes on generated files. verb_figures rebuilds the scratch
 * folder, writes the inputs and then has verb_figure time the verb and this binary's own scan on
 * the same file. Both go through run_ms, so both times include starting and ending a process and
 * can be compared. A run that fails throws, which abandons the figures instead of recording a
 * misleading time.
 */
#include "bench/verbs.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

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

Figure verb_figure(const Setup& setup, const std::string& name, const std::string& verb,
                   const std::string& file, double target_ms) {
  const Spread verb_time = time_runs({setup.kestro, verb, file}, setup.scratch, setup.runs);
  // The link is resolved to a full path here, which stays valid after the child changes folder.
  const Spread scan_time = time_runs({fs::read_symlink("/proc/self/exe").string(), "--scan", file},
                                     setup.scratch, setup.runs);
  char measured[200];
  std::snprintf(measured, sizeof measured,
                "%.1f ms (%.1f-%.1f); reading and splitting the file alone: %.1f ms (%.1f-%.1f)",
                verb_time.median, verb_time.low, verb_time.high, scan_time.median, scan_time.low,
                scan_time.high);
  char target[40];
  std::snprintf(target, sizeof target, "< %.0f ms", target_ms);
  // Only the verb's median decides the result; the scan is shown for comparison.
  return {name, target, measured, verb_time.median < target_ms};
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
  // Deletes everything in the scratch folder, so the setting must name a folder with nothing to
  // keep.
  fs::remove_all(setup.scratch);
  fs::create_directories(setup.scratch);
  write_sheet(setup.scratch + "/SHEET.CSV");
  write_scores(setup.scratch + "/SCORES.CSV");
  fs::copy_file(setup.range_dat, setup.scratch + "/RANGE.DAT");
  return {
      verb_figure(setup, "kestro items, 10,000 students x 200 items", "items", "SHEET.CSV", 100),
      verb_figure(setup, "kestro stats, 100,000 scores", "stats", "SCORES.CSV", 50)};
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
