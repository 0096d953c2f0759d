// Both programs run headless over the fault file system: whatever a program has shown as
// saved survives a crash at any key it then waits for, each command that saves flushes its
// files and their folder once, and failures only a fault file system can make (a device
// error, a drive not ready, a failed rename or flush) get their boxes and recoveries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/file_system_testing.h"
#include "console/headless_testing.h"
#include "console/keys.h"
#include "console/temp_dir_testing.h"
#include "gradebook/startup/program.h"
#include "testkit/kestro.h"

namespace faults {
namespace {

using con::FaultFileSystem;
using Call = con::FaultFileSystem::Call;

// Every file under the current directory (the backups' folders included) with its bytes.
std::map<std::string, std::string> files_here() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
    if (entry.is_regular_file())
      files[entry.path().string()] = con::file_bytes(entry.path().string());
  }
  return files;
}

// A program on the headless console over a fault file system, in a fresh data folder.
struct Headless {
  con::TempDir dir;
  FaultFileSystem fs;
  con::HeadlessConsole h{fs};
  int waits_checked = 0;

  // A power cut now: what is on the disk must be what was there before it.
  void crash_and_expect_unchanged() {
    const auto before = files_here();
    fs.crash();
    EXPECT_EQ(files_here(), before) << "a crash at wait " << h.keys.waits() << " with\n"
                                    << row(25) << "\non row 25 lost what was not flushed";
    ++waits_checked;
  }
  // Presses each key, crashing and checking the disk at the wait that follows it.
  void press_crashing(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      h.keys.press(key).then([this] { crash_and_expect_unchanged(); });
    }
  }
  std::string row(int r) const { return con::cp437_to_utf8(h.row_codes(r)); }

  int run_gradebook() {
    try {
      return gb::tallowaybook(h.console);
    } catch (const con::ScriptEnded&) {
      return -1;
    }
  }
};

// The keys of a text, one key a character.
std::vector<std::string> typed(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.emplace_back(1, c);
  return keys;
}

// Keys from Screen #1 to the grade sheet of a new class ABC.
const std::vector<std::string> kCreateAbc = {con::kKeyEnter, "a",           "b", "c",
                                             con::kKeyEnter, con::kKeyEnter};
// Ten Tabs from the names column: the page is saved and the next one shown.
const std::vector<std::string> kNextPage(10, con::kKeyTab);

TEST(Durability, WhatTheGradebookSavedSurvivesACrashAtEveryWait) {
  Headless p;
  p.press_crashing(kCreateAbc);
  p.press_crashing({con::kKeyLeft});
  p.press_crashing(typed("smith\r"));
  p.press_crashing({con::kKeyTab, con::kKeyDown, con::kKeyDown, con::kKeyDown});
  p.press_crashing(typed("85\r"));
  p.press_crashing(kNextPage);
  p.press_crashing(typed("90\r"));
  p.press_crashing({con::kKeyPgDn, con::kKeyPgUp});
  p.press_crashing({con::kKeyF4, con::kKeyEnter});                  // sort and compress
  p.press_crashing({con::kKeyF10, con::kKeyDown, con::kKeyEnter});  // erase all grades
  p.press_crashing({con::kKeyEsc, con::kKeyDown, con::kKeyEnter});  // exit to DOS
  EXPECT_EQ(p.run_gradebook(), 0);
  // The program ends at the last key: the check after it has no wait to run at.
  EXPECT_EQ(p.h.keys.drop_unrun(), std::vector<std::string>{"check"});
  EXPECT_GT(p.waits_checked, 40);
  EXPECT_EQ(con::file_bytes("ABC.nam").substr(0, 18), "SMITH             ");
}

TEST(Durability, EachGradebookCommandThatSavesFlushesItsFilesOnce) {
  Headless p;
  std::vector<std::vector<std::string>> flushes;
  const auto take = [&] {
    flushes.push_back(p.fs.flushes());
    p.fs.clear_flushes();
  };
  for (const std::string& key : kCreateAbc) p.h.keys.press(key);
  p.h.keys.then(take);
  p.h.keys.press(con::kKeyLeft).type("smith\r").press(con::kKeyTab);
  for (const std::string& key : kNextPage) p.h.keys.press(key);
  p.h.keys.then(take);
  p.h.keys.press(con::kKeyEsc).press(con::kKeyDown).press(con::kKeyEnter);
  EXPECT_EQ(p.run_gradebook(), 0);
  take();
  const auto count = [](const std::vector<std::string>& paths, const std::string& path) {
    return std::count(paths.begin(), paths.end(), path);
  };
  ASSERT_EQ(flushes.size(), 3u);
  for (const auto& paths : flushes) {
    SCOPED_TRACE(::testing::PrintToString(paths));
    EXPECT_EQ(count(paths, "."), 1) << "the folder, once";
    EXPECT_LE(count(paths, "ABC.grd"), 1);
    EXPECT_LE(count(paths, "ABC.nam"), 1);
    EXPECT_LE(count(paths, "ABC.mrk"), 1);
    EXPECT_LE(paths.size(), 5u) << "once a command, not once a record";
  }
  EXPECT_EQ(count(flushes[0], "ABC.mrk"), 1) << "the new class's marks";
  EXPECT_EQ(count(flushes[1], "ABC.nam"), 1) << "the page change saved the names";
  EXPECT_EQ(count(flushes[1], "ABC.mrk"), 1);
  EXPECT_EQ(count(flushes[2], "ABC.nam"), 1) << "the exit saved the page";
}

// F2 saves the page before it calculates: the save is on the disk while the report shows,
// and the rest of the command flushes nothing more.
TEST(Durability, CalculateFlushesItsSaveBeforeTheReport) {
  Headless p;
  std::vector<std::string> at_report, after_report;
  for (const std::string& key : kCreateAbc) p.h.keys.press(key);
  p.h.keys.press(con::kKeyLeft).type("smith\r").then([&] { p.fs.clear_flushes(); });
  // F2, no subset name, "SCREEN  ": the report's only page waits for a key.
  p.h.keys.press(con::kKeyF2).press(con::kKeyEnter).press(con::kKeyEnter).then([&] {
    EXPECT_NE(p.row(25).find("Press any key to continue"), std::string::npos) << p.row(25);
    at_report = p.fs.flushes();
    p.fs.clear_flushes();
    p.crash_and_expect_unchanged();
  });
  p.h.keys.press(con::kKeyEnter).then([&] { after_report = p.fs.flushes(); });
  EXPECT_EQ(p.run_gradebook(), -1);
  SCOPED_TRACE(::testing::PrintToString(at_report));
  for (const char* path : {"ABC.nam", "ABC.mrk", "."}) {
    EXPECT_EQ(std::count(at_report.begin(), at_report.end(), path), 1) << path;
  }
  EXPECT_EQ(after_report, std::vector<std::string>{}) << "one flush for the command";
  EXPECT_EQ(con::file_bytes("ABC.nam").substr(0, 18), "SMITH             ");
}

TEST(Durability, KestroRangesSurviveACrashOnceWritten) {
  Headless p;
  con::put_file("RANGE.DAT", "90,89,80,79,70,69,60,59\r\n");
  p.h.keys.type("v2 85\r75\r65\r55\r").then([&] { p.crash_and_expect_unchanged(); });
  p.h.keys.type("1").then([&] { p.crash_and_expect_unchanged(); });
  p.h.keys.type("q");
  EXPECT_EQ(kestro::run_kestro(p.h.console), 0);
  EXPECT_EQ(p.waits_checked, 2);
  EXPECT_EQ(con::file_bytes("RANGE.DAT"), "85,84,75,74,65,64,55,54\r\n");
}

// A call that fails while the gradebook saves page 1 on the way to page 2: what the screen
// shows at once, and after the keys that answer it, with the disk healed.
TEST(DiskFaults, GradebookRecoveriesFromFailingCalls) {
  const struct {
    const char* what;
    Call call;
    int err;
    const char* path;
    int row;  // where the screen shows `shown` once the page is left
    const char* shown;
    std::vector<std::string> answer;
    int then_row;  // and `then_shown` after the answer
    const char* then_shown;
  } cases[] = {
      {"drive not ready",
       Call::kOpen,
       ENXIO,
       "ABC.nam",
       10,
       "═══ Disk drive not ready ═══",
       {con::kKeyEnter},
       25,
       "Page 2 - 1"},
      {"write-protected",
       Call::kOpen,
       EROFS,
       "ABC.nam",
       10,
       "═══ Disk write protected ═══",
       {con::kKeyEnter},
       25,
       "Page 2 - 1"},
      {"too many files",
       Call::kOpen,
       EMFILE,
       "ABC.nam",
       6,
       "═ Disk is Full! ═",
       {con::kKeyDown, con::kKeyEnter},
       1,
       "SCREEN #2"},
      {"device error writing",
       Call::kWrite,
       EIO,
       "ABC.nam",
       25,
       "FILE NOT FOUND",
       {con::kKeyEnter},
       1,
       "SCREEN #2"},
      {"device error flushing",
       Call::kFsync,
       EIO,
       "ABC.nam",
       25,
       "FILE NOT FOUND",
       {con::kKeyEnter},
       1,
       "SCREEN #2"},
      {"header not renamed: rewritten in place",
       Call::kRename,
       EIO,
       "ABC.grd",
       25,
       "Page 2 - 1",
       {},
       25,
       "Page 2 - 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Headless p;
    for (const std::string& key : kCreateAbc) p.h.keys.press(key);
    p.h.keys.press(con::kKeyLeft).type("smith\r").press(con::kKeyTab).then([&] {
      p.fs.fail(c.call, c.err, c.path, 0, 1);
    });
    for (const std::string& key : kNextPage) p.h.keys.press(key);
    p.h.keys.then(
        [&] { EXPECT_NE(p.row(c.row).find(c.shown), std::string::npos) << p.row(c.row); });
    for (const std::string& key : c.answer) p.h.keys.press(key);
    p.h.keys.then([&] {
      EXPECT_NE(p.row(c.then_row).find(c.then_shown), std::string::npos) << p.row(c.then_row);
    });
    EXPECT_EQ(p.run_gradebook(), -1);
    EXPECT_FALSE(std::filesystem::exists(".ABC.grd.tmp"));
    if (std::string(c.then_shown) == "Page 2 - 1") {
      EXPECT_EQ(con::file_bytes("ABC.grd"), "1,1\r\n");  // page 2 is saved when it is left
      EXPECT_EQ(con::file_bytes("ABC.nam").substr(0, 18), "SMITH             ");
    }
  }
}

// The change is told as not written, and its ranges stay in force for the run.
TEST(DiskFaults, KestroRangesOnAWriteProtectedDiskKeepTheOldFile) {
  Headless p;
  con::put_file("RANGE.DAT", "90,89,80,79,70,69,60,59\r\n");
  p.h.keys.type("v").then([&] { p.fs.set_read_only(true); });
  p.h.keys.type("2 85\r75\r65\r55\r").then([&] {
    EXPECT_EQ(p.row(3).substr(0, 74),
              "Data file RANGE.DAT could not be written.  The ranges stay until you quit.");
  });
  p.h.keys.type(" ").then(
      [&] { EXPECT_EQ(p.row(12).substr(29, 16), "F :   54  to   0") << "the ranges as changed"; });
  p.h.keys.type("1q");
  EXPECT_EQ(kestro::run_kestro(p.h.console), 0);
  EXPECT_EQ(con::file_bytes("RANGE.DAT"), "90,89,80,79,70,69,60,59\r\n");
  EXPECT_FALSE(std::filesystem::exists(".RANGE.DAT.tmp"));
}

}  // namespace
}  // namespace faults
