// What the terminal backend talks to: a device that takes bytes for the screen, waits for
// typed bytes, resizes and interrupt requests, and tells its size. The real one is tty.h;
// tests use a fake.
#pragma once

#include <string>
#include <string_view>

namespace con {

struct TermSize {
  int rows = 0;
  int cols = 0;
};

// What arrived during one wait.
struct TermEvents {
  std::string input;     // bytes typed
  bool resized = false;  // the window changed size
  int interrupt = 0;     // a signal asking the program to end (SIGINT, SIGTERM, SIGHUP)
};

class TermDevice {
 public:
  virtual ~TermDevice() = default;
  // Sends bytes to the terminal in one write.
  virtual void write(std::string_view bytes) = 0;
  // Waits at most timeout_ms (0: not at all, -1: without limit) until something arrives,
  // without using CPU, and returns what arrived (possibly nothing).
  virtual TermEvents wait(int timeout_ms) = 0;
  virtual TermSize size() = 0;
};

}  // namespace con
