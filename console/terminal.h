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
// output is not a terminal, says so on standard error and returns 1. Ctrl-C, SIGTERM and
// SIGHUP make the next wait for a key raise Interrupted. When the program ends (normally,
// by an exception or a fatal signal) the terminal is restored and the text written since the
// last clear of the screen (Screen::text_since_clear) is printed on the normal screen.
int run_on_terminal(const std::function<int(Console&)>& program, TerminalOptions options = {});

}  // namespace con
