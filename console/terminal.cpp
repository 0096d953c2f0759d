#include "console/terminal.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "console/cp437.h"
#include "console/term_caps.h"
#include "console/terminal_backend.h"
#include "console/terminfo.h"
#include "console/tty.h"

namespace con {

namespace {

// The screen's text (code page 437 lines, each ended by "\n") as UTF-8 lines.
std::string closing_text(const Screen& screen) {
  const std::string text = screen.text_since_clear();
  std::string out;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    out += cp437_to_utf8(std::string_view(text).substr(start, end - start));
    out += '\n';
  }
  return out;
}

// Runs the program on an open terminal; returns its status, or the status and message of the
// way it failed.
int run_program(const std::function<int(Console&)>& program, Console& console,
                const TerminalBackend& backend, std::string& failure) {
  try {
    return program(console);
  } catch (const Interrupted&) {
    return 128 + backend.interrupt_signal();
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown error";
  }
  return 1;
}

}  // namespace

int run_on_terminal(FileSystem& fs, const std::function<int(Console&)>& program,
                    TerminalOptions options) {
  if (!stdio_is_terminal()) {
    std::fprintf(stderr, "%s: standard input and output must be a terminal\n",
                 program_invocation_short_name);
    return 1;
  }
  const std::string unfit =
      unfit_terminal(fs, std::getenv("TERM"), terminfo_dirs_from_environment());
  if (!unfit.empty()) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, unfit.c_str());
    return 1;
  }
  Screen screen(options.second_page);
  SystemClock clock;
  Printer printer(fs);
  std::string failure;
  int status = 1;
  try {
    PosixTerminal tty;
    TerminalBackend backend(tty, clock, colour_mode_from_environment());
    Console console(screen, backend, clock, printer, fs);
    status = run_program(program, console, backend, failure);
  } catch (const std::exception& e) {  // the terminal could not be set up
    failure = e.what();
  }
  // The terminal is back to normal here: leave the program's last words on the screen.
  std::fputs(closing_text(screen).c_str(), stdout);
  std::fflush(stdout);
  if (!failure.empty())
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, failure.c_str());
  return status;
}

}  // namespace con
