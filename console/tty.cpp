#include "console/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace con {

namespace {

// Alternate screen, auto-wrap off, cursor hidden until the first frame shows it.
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
// Colours, cursor style, cursor, auto-wrap and the normal screen back. The screen is cleared
// and the cursor homed first: a terminal without an alternate screen (GNU screen as Debian
// ships it) would keep the last frame and put the closing text in the middle of it, and one
// resized meanwhile may bring back rows of it.
constexpr std::string_view kLeave = "\x1b[0m\x1b[H\x1b[2J\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";

// Shared with the signal handlers, hence plain globals.
termios g_saved{};
volatile sig_atomic_t g_active = 0;  // the terminal is in raw mode
volatile sig_atomic_t g_interrupt = 0;
volatile sig_atomic_t g_resized = 0;
int g_pipe[2] = {-1, -1};

constexpr std::array<int, 3> kInterruptSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 9> kFatalSignals = {SIGSEGV, SIGBUS,  SIGFPE,  SIGILL, SIGABRT,
                                              SIGQUIT, SIGTRAP, SIGXCPU, SIGSYS};
struct sigaction g_old_fatal[kFatalSignals.size()];

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal went away: nothing more to do
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Async-signal-safe: only write() and tcsetattr().
void restore_terminal() {
  if (!g_active) return;
  g_active = 0;
  write_all(STDOUT_FILENO, kLeave);
  // Flush: keys typed but never read (the rest of a sequence, type-ahead) must not reach
  // the shell as stray characters.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
}

void wake() {
  const int saved = errno;
  const char c = 0;
  [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &c, 1);
  errno = saved;
}

void on_interrupt(int sig) {
  if (g_interrupt == 0) g_interrupt = sig;
  wake();
}

void on_resize(int) {
  g_resized = 1;
  wake();
}

// Restores the terminal, then lets the signal take its former course (a core dump, or the
// sanitizer's report) with the user looking at a sane terminal.
void on_fatal(int sig) {
  restore_terminal();
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == sig) sigaction(sig, &g_old_fatal[i], nullptr);
  }
  raise(sig);
}

void handle(int sig, void (*handler)(int), struct sigaction* old = nullptr) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: poll() returns at once, the pipe tells why
  sigaction(sig, &sa, old);
}

void install_handlers() {
  for (int sig : kInterruptSignals) handle(sig, on_interrupt);
  handle(SIGWINCH, on_resize);
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    handle(kFatalSignals[i], on_fatal, &g_old_fatal[i]);
  }
}

void remove_handlers() {
  for (int sig : kInterruptSignals) handle(sig, SIG_DFL);
  handle(SIGWINCH, SIG_DFL);
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], &g_old_fatal[i], nullptr);
  }
}

void drain_pipe() {
  char buf[64];
  while (::read(g_pipe[0], buf, sizeof buf) > 0) {
  }
}

}  // namespace

bool stdio_is_terminal() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

PosixTerminal::PosixTerminal() {
  if (tcgetattr(STDIN_FILENO, &g_saved) != 0) {
    throw std::runtime_error(std::string("cannot read the terminal settings: ") +
                             std::strerror(errno));
  }
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
  }
  g_interrupt = 0;
  g_resized = 0;
  install_handlers();
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(restore_terminal);  // a program that calls exit() still leaves a sane terminal
    at_exit_registered = true;
  }
  termios raw = g_saved;
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  g_active = 1;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
  write_all(STDOUT_FILENO, kEnter);
}

PosixTerminal::~PosixTerminal() {
  restore();
  remove_handlers();
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

void PosixTerminal::restore() {
  restore_terminal();
}

void PosixTerminal::write(std::string_view bytes) {
  write_all(STDOUT_FILENO, bytes);
}

TermSize PosixTerminal::size() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
    return {25, 80};  // size unknown: assume the terminal is what we need
  }
  return {ws.ws_row, ws.ws_col};
}

TermEvents PosixTerminal::wait(int timeout_ms) {
  TermEvents events;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_pipe[0], POLLIN, 0}};
  const int n = poll(fds, 2, timeout_ms);
  if (n > 0 && (fds[1].revents & POLLIN)) drain_pipe();
  if (n > 0 && (fds[0].revents & POLLIN)) {
    char buf[4096];
    const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
    if (got > 0) events.input.assign(buf, static_cast<size_t>(got));
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) g_interrupt = SIGHUP;
  } else if (n > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
    g_interrupt = SIGHUP;  // the terminal went away
  }
  events.interrupt = g_interrupt;
  if (g_resized) {
    g_resized = 0;
    events.resized = true;
  }
  return events;
}

}  // namespace con
