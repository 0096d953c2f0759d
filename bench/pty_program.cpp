/*
 * Runs a program in a pseudo-terminal and times what it shows. Construction forks the child; after
 * that its output is taken in only by read_some, which wait_for, settle and terminate call in
 * loops. Each read updates the byte count, the burst list, the time of the last bytes and the
 * screen mirror together, so conditions tested on the mirror match the times returned. Nothing is
 * read between those calls: output waits in the terminal until the next one.
 */
#include "bench/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace bench {

namespace {

constexpr Millis kBurstGap{2};

// Runs in the forked child and leaves by _exit, so the parent's exit handlers and buffered streams
// are not run a second time there. The caller's settings come last and can override TERM. putenv
// keeps the pointer instead of copying, so the strings of `env` must live until execl.
[[noreturn]] void start_child(const std::string& program, const std::string& folder,
                              const std::vector<std::string>& env) {
  if (chdir(folder.c_str()) != 0) _exit(126);
  setenv("TERM", "xterm-256color", 1);
  unsetenv("COLORTERM");
  unsetenv("NO_COLOR");
  for (const std::string& setting : env) putenv(const_cast<char*>(setting.c_str()));
  execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

// A program ended by SIGTERM (15) gives 143, by SIGKILL (9) 137.
int status_of(int wstatus) {
  if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
  return -1;
}

}  // namespace

PtyProgram::PtyProgram(const std::string& program, const std::string& folder,
                       const std::vector<std::string>& env) {
  winsize size{};
  size.ws_row = ScreenMirror::kRows;
  size.ws_col = ScreenMirror::kCols;
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) start_child(program, folder, env);
  last_bytes_ = started_;
}

PtyProgram::~PtyProgram() {
  if (!ended_) terminate();
  if (master_ >= 0) close(master_);
}

Clock::time_point PtyProgram::send(std::string_view bytes) {
  // Taken before the first write, so a delay measured from it includes the writing, even when the
  // bytes go out in several parts.
  const Clock::time_point now = Clock::now();
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("cannot write to the terminal");
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return now;
}

bool PtyProgram::read_some(int timeout_ms) {
  pollfd fd{master_, POLLIN, 0};
  const int n = poll(&fd, 1, timeout_ms);
  if (n <= 0) return false;
  char buf[65536];
  const ssize_t got = read(master_, buf, sizeof buf);
  if (got <= 0) {  // the program has closed its terminal (it ended)
    // Set before the throw, so that terminate, which swallows the exception, can see that there is
    // nothing left to read.
    closed_ = true;
    throw std::runtime_error("the program ended\n" + screen_.dump());
  }
  const Clock::time_point now = Clock::now();
  // The gap is measured from the previous read, not from the burst's start: reads at 0, 1.5 and 3
  // ms make one burst.
  if (now - last_bytes_ >= kBurstGap || bursts_.empty()) bursts_.push_back(now);
  last_bytes_ = now;
  bytes_ += got;
  screen_.feed(std::string_view(buf, static_cast<size_t>(got)));
  return true;
}

Clock::time_point PtyProgram::wait_for(const std::function<bool(const ScreenMirror&)>& done,
                                       Millis timeout) {
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
  // The condition is tested before reading: if it holds already, the time returned is that of
  // earlier bytes.
  while (!done(screen_)) {
    const Millis left = deadline - Clock::now();
    if (left.count() <= 0) {
      throw std::runtime_error("timed out waiting for a screen; the screen shows\n" +
                               screen_.dump());
    }
    // The cast drops the fraction, so 0.4 ms left would poll with 0 and spin; adding 1 makes it
    // wait.
    read_some(static_cast<int>(left.count()) + 1);
  }
  return last_bytes_;
}

Clock::time_point PtyProgram::wait_for_text(int row, std::string_view text, Millis timeout) {
  const std::string wanted(text);
  return wait_for([&](const ScreenMirror& s) { return s.shows(row, wanted); }, timeout);
}

Clock::time_point PtyProgram::settle(Millis quiet) {
  const Clock::time_point called = Clock::now();
  bool got = false;
  while (read_some(static_cast<int>(quiet.count()))) got = true;
  return got ? last_bytes_ : called;
}

int PtyProgram::terminate() {
  if (ended_) return -1;
  kill(pid_, SIGTERM);
  // Keep reading, so that the program's last writes never block it, until it has ended; a
  // program that does not end within 5 s is killed.
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
  int wstatus = 0;
  while (waitpid(pid_, &wstatus, WNOHANG) != pid_) {
    if (Clock::now() > deadline) kill(pid_, SIGKILL);
    if (closed_) {
      waitpid(pid_, &wstatus, 0);
      break;
    }
    try {
      read_some(10);
    } catch (const std::runtime_error&) {
      // The terminal closed as the program ended.
    }
  }
  // From here pid_ may belong to another process, so later calls must not signal it.
  ended_ = true;
  return status_of(wstatus);
}

CpuUse cpu_use(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  CpuUse use;
  long long waiting = 0;
  if (!(in >> use.ns >> waiting >> use.runs)) {
    throw std::runtime_error("cannot read /proc/" + std::to_string(pid) + "/schedstat");
  }
  return use;
}

}  // namespace bench
