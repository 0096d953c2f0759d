// Support for kestro's headless tests: each test runs in a fresh temporary data directory,
// with a headless console and a program state over it, and reads the screen as rows of text
// and rows of colour letters.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/colours.h"
#include "console/file_system_testing.h"
#include "console/headless_testing.h"
#include "console/temp_dir_testing.h"
#include "testkit/shell/prompts.h"
#include "testkit/shell/state.h"

namespace kestro::testing {

// The RANGE.DAT delivered with the program.
inline const std::string kDeliveredRanges = "90,89,80,79,70,69,60,59\r\n";

// One letter per cell of row r for its colours: '.' light grey on black, 'W' bright white on
// black, 'k' black on light grey, 'g' black on green, 'v' light grey on blue, 'G' light green
// on black, 'M' light magenta on black, 'R' blinking bright white on red, '?' anything else.
inline std::string colour_row(const con::HeadlessConsole& h, int r) {
  std::string out;
  for (int c = 1; c <= con::kCols; ++c) {
    const int fore = h.fore_at(r, c);
    const int back = h.back_at(r, c);
    const bool blink = h.blink_at(r, c);
    char letter = '?';
    if (blink) {
      if (fore == con::kBrightWhite && back == con::kRed) letter = 'R';
    } else if (back == con::kBlack) {
      if (fore == con::kLightGrey) letter = '.';
      if (fore == con::kBrightWhite) letter = 'W';
      if (fore == con::kLightGreen) letter = 'G';
      if (fore == con::kLightMagenta) letter = 'M';
    } else if (fore == con::kBlack && back == con::kLightGrey) {
      letter = 'k';
    } else if (fore == con::kBlack && back == con::kGreen) {
      letter = 'g';
    } else if (fore == con::kLightGrey && back == con::kBlue) {
      letter = 'v';
    }
    out.push_back(letter);
  }
  return out;
}

// Row r as text with trailing blanks removed.
inline std::string trimmed_row(const con::HeadlessConsole& h, int r) {
  std::string row = h.row(r);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// How a menu function ended under a test: it returned (to the main menu), it left through
// ToMainMenu (Esc at a press-Esc line), or the key script ran out while it waited for a key.
enum class Ended { kReturned, kToMainMenu, kScriptEnded };

inline Ended run_function(void (*function)(Kestro&), Kestro& k) {
  try {
    function(k);
    return Ended::kReturned;
  } catch (const ToMainMenu&) {
    return Ended::kToMainMenu;
  } catch (const con::ScriptEnded&) {
    return Ended::kScriptEnded;
  }
}

// A test in a fresh data directory, with a headless console and a kestro state over it.
class KestroTest : public ::testing::Test {
 protected:
  KestroTest() = default;
  // The data files on `fs`, which must outlive the test's state.
  explicit KestroTest(con::FileSystem& fs) : h(fs) {}

  // Row r (1-25) without trailing blanks.
  std::string row(int r) const { return trimmed_row(h, r); }
  // Whether rows first to last are all blank.
  bool blank_rows(int first, int last) const {
    for (int r = first; r <= last; ++r) {
      if (!row(r).empty()) return false;
    }
    return true;
  }
  long bells() const { return h.screen.bell_count(); }

  con::TempDir dir;  // the data directory, the current one meanwhile
  con::HeadlessConsole h{con::system_file_system()};
  Kestro k{h.console};
};

// The file system a test fails on purpose (a full or write-protected disk), made before the
// state of a KestroTest that uses it and gone after it: a base class listed before KestroTest.
struct FaultDisk {
  con::FaultFileSystem disk;
};

}  // namespace kestro::testing
