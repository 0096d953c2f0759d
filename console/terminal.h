// Runs a program on the real terminal: raw mode and the alternate screen for the run, the
// page shown rendered as code page 437 glyphs in UTF-8 with only the changed cells sent, keys
// decoded from the terminal's byte sequences, the terminal restored on every way out.
#pragma once

#include <functional>

#include "console/console.h"

namespace con {

struct TerminalOptions {
  // Whether the screen model has a second text page (the terminal itself always could).
  bool second_page = true;
};

// Starts the program on the terminal and returns its exit status. When standard input or
// output is not a terminal, or the terminal cannot take a full screen (unfit_terminal in
// term_caps.h), says so on standard error and returns 1. Ctrl-C, SIGINT, SIGTERM
// and SIGHUP make the current or next wait for a key raise Interrupted; if the program lets
// it through, the status is 128 + the signal number (130 for Ctrl-C). Any other exception
// that leaves the program is reported on standard error ("<program>: <what>") with status 1.
// On every way out (those, exit() and fatal signals) the terminal is restored; then, except
// after a fatal signal, the text written since the last clear of the screen
// (Screen::text_since_clear) is printed on the normal screen as UTF-8.
// While the window is smaller than 80 x 25 the program shows a request to enlarge it and
// waits in its next screen update until the window is large enough.
// Every file the program opens (its data files, the printer's) is on `fs`.
int run_on_terminal(FileSystem& fs, const std::function<int(Console&)>& program,
                    TerminalOptions options = {});

}  // namespace con
