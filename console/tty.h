// The real terminal on standard input and output: raw mode and the alternate screen for the
// life of the object (auto-wrap off, so the bottom-right cell can be written without
// scrolling), signals turned into events through a self-pipe, and the terminal restored on
// every way out: destruction, exit() and fatal signals.
#pragma once

#include "console/term_device.h"

namespace con {

// Whether standard input and standard output are both terminals.
bool stdio_is_terminal();

class PosixTerminal : public TermDevice {
 public:
  // Takes over the terminal. Must hold first: stdio_is_terminal(), and no other
  // PosixTerminal alive. Raises std::runtime_error when the terminal cannot be set up.
  PosixTerminal();
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  void write(std::string_view bytes) override;
  // poll() on standard input and the self-pipe; SIGINT, SIGTERM and SIGHUP come back as
  // interrupt, SIGWINCH as resized, a terminal that went away as SIGHUP.
  TermEvents wait(int timeout_ms) override;
  TermSize size() override;

  // Puts the terminal back as it was (idempotent).
  void restore();
};

}  // namespace con
