// The console both programs talk through: the screen model, the keyboard with its
// function-key table, the bell, the display kind, the clock, the printer and the file system
// the data files are kept on, over a backend that is a real terminal or a test script
// (headless_testing.h).
#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/clock.h"
#include "console/errors.h"
#include "console/file_system.h"
#include "console/keys.h"
#include "console/printer.h"
#include "console/screen.h"

namespace con {

class Console {
 public:
  Console(Screen& screen, Backend& backend, Clock& clock, Printer& printer,
          FileSystem& file_system);

  Screen& screen() { return screen_; }
  Printer& printer() { return printer_; }
  Clock& clock() { return clock_; }
  // Where the programs keep their data files (con::Files over it).
  FileSystem& file_system() { return file_system_; }
  DisplayKind display_kind() const { return backend_.display_kind(); }

  // Reads a key without waiting: "" when none is pending. A function key whose table entry is
  // not empty delivers that entry's characters, one per read. After the read, shows the screen
  // at most once a frame (so a loop polling the keyboard keeps the terminal current without
  // flooding it), unless `show` is false: a run of reads that throws away keys typed ahead
  // shows the screen only at its last read, so that a key typed in answer to what it shows is
  // never thrown away.
  std::string read_key(bool show = true);

  // For a loop that looks at the keyboard after every step of a few nanoseconds (the
  // printing looks for Esc after every character): whether a read without waiting gives
  // `key`; any other key read is dropped. Only every backend checks_per_read()-th check
  // reads, the others answer false at once: a key is taken at most a few hundred
  // nanoseconds of such a loop after a read at every check would have taken it, and the
  // loop is not slowed by the reads.
  // A check that reads takes every key already waiting, so that a key typed together with
  // `key` (both in one read of the terminal, "7" and Esc) does not hide it until the next read,
  // which may come only after the loop has moved on and thrown its type-ahead away.
  bool check_for_key(const std::string& key) {
    if (pending_.empty() && --checks_left_ > 0) return false;
    checks_left_ = backend_.checks_per_read();
    for (std::string read = read_key(); !read.empty(); read = read_key()) {
      if (read == key) return true;
    }
    return false;
  }
  // check_for_key after each of `steps` steps, stopping at the first that finds `key`: its
  // number (1 to steps), or 0 when none did. Steps between two reads are passed at once.
  int check_for_key_over(int steps, const std::string& key) {
    if (pending_.empty() && checks_left_ > steps) {
      checks_left_ -= steps;
      return 0;
    }
    for (int step = 1; step <= steps; ++step) {
      if (check_for_key(key)) return step;
    }
    return 0;
  }

  // Waits for a key (no CPU used while waiting), showing the screen first. What the printer
  // has gathered is written first, so that nothing printed waits behind a prompt: raises the
  // printer's errors (Printer::flush), and Interrupted when the user has asked the program to
  // end.
  std::string wait_key();

  // Sets function key n (1-10) to deliver `text` (at most 15 characters; "" restores the
  // extended code). Error 5 for n outside 1-10.
  void set_function_key(int n, std::string_view text);

  // Sounds the bell (counted by the screen model).
  void beep();

  // Shows the screen now (bells included).
  void present();

 private:
  std::string translate(std::string key);
  void sound_bells();

  Screen& screen_;
  Backend& backend_;
  Clock& clock_;
  Printer& printer_;
  FileSystem& file_system_;
  std::array<std::string, 11> function_keys_{};  // entries 1-10
  std::deque<char> pending_;                     // rest of a function-key string
  long bells_sounded_ = 0;
  int64_t last_present_ms_ = -1000;
  int checks_left_ = 0;  // checks before check_for_key reads again
};

}  // namespace con
