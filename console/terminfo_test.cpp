/*
 * Checks the terminfo reader at three levels: on entries built in memory, on a lookup through a
 * temporary directory tree, and on the database installed on the machine. Entry produces the bytes
 * for the first two, with defaults that describe a terminal able to place its cursor, so a case
 * names just the fields it changes. The last test needs the system's own entries for xterm,
 * xterm-256color and dumb.
 */
#include "console/terminfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "console/temp_dir_testing.h"

namespace con {
namespace {

// A compiled entry as ncurses lays it out, with every string absent but cup.
struct Entry {
  int magic = 0432;
  std::string names = "te|test";  // 8 bytes with its end: no pad byte
  // 8 is the smallest count that includes boolean 7, hardcopy; likewise the 11 strings below just
  // reach string 10, cup.
  int bools = 8;
  bool hardcopy = false;
  int numbers = 3;
  int strings = 11;
  int cup = 0;  // offset of cup in the string table; -1 absent, -2 cancelled

  std::string bytes() const {
    // 17 bytes with the closing NUL, so a cup offset of 0 lies inside the table and 500 beyond it.
    const std::string table = std::string("\x1b[%i%p1%d;%p2%dH") + '\0';
    std::string out;
    // Lowest byte first. A negative value keeps its sign in 16 bits: -1 becomes FF FF and is read
    // back as -1.
    const auto put = [&](int v, int width) {
      for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    for (int v : {magic, static_cast<int>(names.size()) + 1, bools, numbers, strings,
                  static_cast<int>(table.size())}) {
      put(v, 2);
    }
    out += names + '\0';
    for (int i = 0; i < bools; ++i) out.push_back(i == 7 && hardcopy ? 1 : 0);
    // The names "ab|x" take 5 bytes with their end, so 12 + 5 + 8 = 25 and one pad byte moves the
    // numbers to 26.
    if (out.size() % 2 == 1) out.push_back('\0');
    // The reader skips the values; their width matters, as it decides where the string offsets
    // start.
    for (int i = 0; i < numbers; ++i) put(80, magic == 01036 ? 4 : 2);
    for (int i = 0; i < strings; ++i) put(i == 10 ? cup : -1, 2);
    return out + table;
  }
};

TEST(Terminfo, WhatACompiledEntrySays) {
  struct Case {
    const char* what;
    std::string bytes;
    CursorPlacing placing;
  };
  // The entry cut to 30 bytes passes the check on names and booleans, which end at 28, but its
  // string offsets would run from 34 to 56.
  const Case cases[] = {
      {"cup", Entry{}.bytes(), CursorPlacing::kCan},
      {"wide numbers, names of odd length", Entry{.magic = 01036, .names = "ab|x"}.bytes(),
       CursorPlacing::kCan},
      {"cup absent", Entry{.cup = -1}.bytes(), CursorPlacing::kCannot},
      {"cup cancelled", Entry{.cup = -2}.bytes(), CursorPlacing::kCannot},
      {"cup beyond the table", Entry{.cup = 500}.bytes(), CursorPlacing::kCannot},
      {"hardcopy", Entry{.hardcopy = true}.bytes(), CursorPlacing::kCannot},
      {"fewer strings than cup's place", Entry{.strings = 5}.bytes(), CursorPlacing::kCannot},
      {"not a terminfo entry", "#!/bin/sh\necho hello\n", CursorPlacing::kUnknownType},
      {"cut short", Entry{}.bytes().substr(0, 30), CursorPlacing::kUnknownType},
      {"empty", "", CursorPlacing::kUnknownType},
  };
  for (const Case& c : cases) EXPECT_EQ(cursor_placing_of_entry(c.bytes), c.placing) << c.what;
}

TEST(Terminfo, LooksTheTypeUpInTheDirectoriesInTurn) {
  TempDir dir;
  const auto put_entry = [&](const std::string& sub, const std::string& name, const Entry& e) {
    std::filesystem::create_directories(dir.file("db/" + sub));
    put_file(dir.file("db/" + sub + "/" + name), e.bytes());
  };
  put_entry("g", "good", Entry{});
  put_entry("67", "gone", Entry{.cup = -1});  // 'g' in hex, as some systems lay it out
  // Opening a FIFO that has no writer blocks unless O_NONBLOCK is given. The folder db/g exists
  // because "good" was put there first.
  ASSERT_EQ(mkfifo(dir.file("db/g/gfifo").c_str(), 0644), 0);
  // The missing directory comes first, so finding "good" also shows that the search goes on past
  // it.
  const std::vector<std::string> dirs = {dir.file("missing"), dir.file("db")};
  EXPECT_EQ(cursor_placing(system_file_system(), "good", dirs), CursorPlacing::kCan);
  EXPECT_EQ(cursor_placing(system_file_system(), "gone", dirs), CursorPlacing::kCannot);
  EXPECT_EQ(cursor_placing(system_file_system(), "gfifo", dirs), CursorPlacing::kUnknownType)
      << "and did not block";
  EXPECT_EQ(cursor_placing(system_file_system(), "nosuch", dirs), CursorPlacing::kUnknownType);
  EXPECT_EQ(cursor_placing(system_file_system(), "g/../good", dirs), CursorPlacing::kUnknownType);
  // The empty name must be turned away before its first letter is used to build a path.
  EXPECT_EQ(cursor_placing(system_file_system(), "", dirs), CursorPlacing::kUnknownType);
}

// The entries this machine's ncurses wrote (xterm in the legacy form, xterm-256color with wide
// numbers): the reading agrees with the real database.
TEST(Terminfo, TheMachinesOwnDatabase) {
  const std::vector<std::string> dirs = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  EXPECT_EQ(cursor_placing(system_file_system(), "xterm", dirs), CursorPlacing::kCan);
  EXPECT_EQ(cursor_placing(system_file_system(), "xterm-256color", dirs), CursorPlacing::kCan);
  // kCannot, unlike kUnknownType, shows that an entry was found and read.
  EXPECT_EQ(cursor_placing(system_file_system(), "dumb", dirs), CursorPlacing::kCannot);
}

}  // namespace
}  // namespace con
