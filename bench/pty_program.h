// A built program run in a pseudo-terminal of 80 x 25 that the benchmark opens itself: keys
// are written to the master side as a terminal sends them, and every byte the program sends
// to its terminal is read there, counted, timed and fed to a screen mirror.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/screen_mirror.h"

namespace bench {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

// Key sequences as xterm sends them.
namespace keys {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kF3 = "\x1bOR";
inline constexpr std::string_view kF4 = "\x1bOS";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kDown = "\x1b[B";
}  // namespace keys

class PtyProgram {
 public:
  // Starts `program` in a new pseudo-terminal with `folder` as its current directory and the
  // environment TERM=xterm-256color plus `env` ("NAME=value"). `started` is the moment just
  // before the fork. Throws std::runtime_error when it cannot.
  PtyProgram(const std::string& program, const std::string& folder,
             const std::vector<std::string>& env = {});
  // Ends the program (terminate()) if it still runs and closes the terminal.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Writes key bytes as typed; the moment of the write is returned.
  Clock::time_point send(std::string_view bytes);

  // Reads what the program sends until `done` holds for the mirror; returns the arrival time
  // of the bytes that made it hold. Throws std::runtime_error (with the screen) after
  // `timeout` or when the program ends first.
  Clock::time_point wait_for(const std::function<bool(const ScreenMirror&)>& done,
                             Millis timeout = Millis(30000));
  Clock::time_point wait_for_text(int row, std::string_view text, Millis timeout = Millis(30000));

  // Reads until the program has sent nothing for `quiet`; returns the arrival time of the last
  // bytes (the time of the call when nothing came).
  Clock::time_point settle(Millis quiet = Millis(250));

  // Bytes received so far.
  long bytes() const { return bytes_; }
  // The arrival times of the terminal updates since reset_bursts(): bursts of bytes that
  // arrive at least 2 ms after the previous bytes (one frame is one write, which may arrive
  // in pieces).
  const std::vector<Clock::time_point>& bursts() const { return bursts_; }
  void reset_bursts() { bursts_.clear(); }

  const ScreenMirror& screen() const { return screen_; }
  pid_t pid() const { return pid_; }
  Clock::time_point started() const { return started_; }

  // Sends SIGTERM and waits for the program to end (SIGKILL after 5 s); its exit status
  // (128 + n for signal n), -1 when it had been waited for already.
  int terminate();

 private:
  // Reads for at most `timeout_ms` (-1 without limit); false when nothing came.
  bool read_some(int timeout_ms);

  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;   // the program has been waited for
  bool closed_ = false;  // the program's side of the terminal is closed
  Clock::time_point started_;
  Clock::time_point last_bytes_;
  ScreenMirror screen_;
  long bytes_ = 0;
  std::vector<Clock::time_point> bursts_;
};

// CPU time used by process `pid` so far (from /proc/<pid>/schedstat, nanoseconds) and the
// number of times it was given the processor.
struct CpuUse {
  long long ns = 0;
  long long runs = 0;
};
CpuUse cpu_use(pid_t pid);

}  // namespace bench
