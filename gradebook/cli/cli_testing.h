// For the tests of tallowaybook's command line: the commands run in-process in the current
// directory (a con::TempDir), with what they print and their exit status; and the class the
// export tests share, with its CSV.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "console/file_lock.h"
#include "console/file_system.h"
#include "gradebook/class_fixture_testing.h"
#include "gradebook/classfiles/class_lock.h"
#include "gradebook/cli/command_line.h"

namespace gb::testing {

struct CommandRun {
  int status = -1;
  std::string out, err;
};

// The hold a tallowaybook window takes on class `name` of the current directory when it
// opens it, until the object goes.
struct WindowHold {
  explicit WindowHold(const std::string& name)
      : outcome(take_for_window(class_lock, window_lock, ".", name)) {}
  con::FileLock class_lock{con::system_file_system()};
  con::FileLock window_lock{con::system_file_system()};
  con::FileLock::Outcome outcome;
};

inline CommandRun run_tallowaybook(const std::vector<std::string>& args, con::FileSystem& fs) {
  std::ostringstream out, err;
  CommandRun run;
  run.status = run_command_line(args, out, err, fs);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Three pages, names in all five sections (code page 437 letters, a comma, an apostrophe),
// empty slots, a slot with a grade and no name, decimals and a grade written as text, a
// column with only a Date, an empty column and an empty page; three subset names. Its CSV
// with the averages worked out by hand: ADAMS (85 + 3 x 78) / 4 = 79.75, BROWN's 9/10 counts
// as 9, and slot 7's blank name counts in the total but in no subset.
inline ClassFixture fixture_class() {
  ClassFixture c("GRADE7", 3, 2);
  c.name(1, "ADAMS, ANN").name(2, "BROWN").name(5, "M\x9ALLER").name(20, "O'BRIEN");
  c.name(21, "ZHANG").name(45, "\x90MILE").name(61, "KIM").name(100, "ZIMMER");
  c.column(1, 1, "09/01", "1", "QUIZ").column(1, 3, "09/15", "3", "TEST");
  c.grade(1, 1, 1, "85").grade(1, 1, 2, "9/10").grade(1, 1, 5, "92.5").grade(1, 1, 7, "70");
  c.grade(1, 1, 100, "100").grade(1, 3, 1, "78").grade(1, 3, 21, "88.5");
  c.column(2, 4, "10/01", "", "");
  c.column(3, 10, "", "2", "HW").grade(3, 10, 45, "95");
  return c;
}

inline const char* const kFixtureCsv =
    "\"Slot\",\"Name\",\"Page 1 Column 1\",\"Page 1 Column 3\",\"Page 2 Column 4\","
    "\"Page 3 Column 10\",\"Total cumulative average\",\"QUIZ average\",\"TEST average\","
    "\"HW average\"\r\n"
    "\"Date\",,\"09/01\",\"09/15\",\"10/01\",,,,,\r\n"
    "\"Weight of grade\",,1,3,,2,,,,\r\n"
    "\"Mark Based on\",,\"QUIZ\",\"TEST\",,\"HW\",,,,\r\n"
    "1,\"ADAMS, ANN\",85,78,,,79.75,85.0,78.0,\r\n"
    "2,\"BROWN\",\"9/10\",,,,9.00,9.0,,\r\n"
    "5,\"MÜLLER\",92.5,,,,92.50,92.5,,\r\n"
    "7,,70,,,,70.00,,,\r\n"
    "20,\"O'BRIEN\",,,,,,,,\r\n"
    "21,\"ZHANG\",,88.5,,,88.50,,88.5,\r\n"
    "45,\"ÉMILE\",,,,95,95.00,,,95.0\r\n"
    "61,\"KIM\",,,,,,,,\r\n"
    "100,\"ZIMMER\",100,,,,100.00,100.0,,\r\n";

}  // namespace gb::testing
