// A save that the gradebook reports as done has reached the disk: the files it wrote and
// their folder are flushed to storage (fsync) once at the end of each command that saves, not
// once a record. Watched with strace, which lists each flush with the file it flushed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#include "console/must_run_testing.h"
#include "tests/faults/faults.h"

namespace faults {
namespace {

// The flushes in a piece of strace output, by the path flushed.
std::vector<std::string> flushed(const std::string& trace) {
  static const std::regex kFsync(R"(fsync\(\d+<([^>]*)>\) += 0)");
  std::vector<std::string> paths;
  for (auto it = std::sregex_iterator(trace.begin(), trace.end(), kFsync);
       it != std::sregex_iterator(); ++it) {
    paths.push_back((*it)[1]);
  }
  return paths;
}

int count(const std::vector<std::string>& paths, const std::string& path) {
  return static_cast<int>(std::count(paths.begin(), paths.end(), path));
}

struct DurabilityTest : e2e::GradebookSession {
  void SetUp() override {
    TK_SKIP_UNLESS(::access("/usr/bin/strace", X_OK) == 0, "needs strace");
    // Under ptrace the leak checker of a sanitizer build cannot run; leaks are the unit
    // tests' business here.
    start({.runner = "strace -f -qq -y -e trace=fsync,fdatasync -o " + trace_file,
           .env = {"ASAN_OPTIONS=detect_leaks=0"}});
  }

  // The flushes since the last call, once the trace shows a flush of `path`.
  std::vector<std::string> flushes_until(const std::string& path) {
    std::vector<std::string> paths;
    EXPECT_TRUE(window->session().wait_for([&](const std::vector<std::string>&) {
      paths = flushed(con::file_bytes(trace_file).substr(seen));
      return count(paths, path) > 0;
    })) << "no flush of "
        << path;
    seen = con::file_bytes(trace_file).size();
    return paths;
  }

  con::TempDir trace_dir{con::TempDir::Cwd::kStay};
  const std::string trace_file = trace_dir.file("trace");
  size_t seen = 0;
};

TEST_F(DurabilityTest, EachCommandThatSavesFlushesItsFilesOnce) {
  const std::string marks = dir.file("ABC.mrk"), names = dir.file("ABC.nam");
  // A new class: its header, whose contents are flushed once in the temporary file that then
  // replaces it (and not again), and the names and marks files the first load creates.
  window->create_class("abc");
  std::vector<std::string> paths = flushes_until(dir.path());
  EXPECT_EQ(count(paths, dir.file(".ABC.grd.tmp")), 1) << ::testing::PrintToString(paths);
  EXPECT_EQ(count(paths, dir.file("ABC.grd")), 0);
  EXPECT_EQ(count(paths, marks), 1);

  // A page change: the header, the names and the ten records of the page, flushed once each
  // with the folder that holds them.
  window->session().send_keys({"Left"});
  window->session().send_text("smith\r");
  window->session().send_keys({"Tab"});
  window->next_page(2);
  paths = flushes_until(marks);
  EXPECT_EQ(count(paths, marks), 1);
  EXPECT_EQ(count(paths, names), 1);
  EXPECT_EQ(count(paths, dir.path()), 1);
  EXPECT_LE(paths.size(), 5u) << ::testing::PrintToString(paths);

  // Erasing the grades is one commit: the new marks file and header and the record naming
  // them, each flushed once, and the folder twice (with the record, then with the files
  // renamed and the record gone). The backup kept first flushes each of its three files once,
  // the hidden folder they are written in once, and the folder it is renamed into; its folders
  // are there already (as after an earlier backup), so the data folder's flushes are the
  // erase's.
  std::filesystem::create_directories(dir.file("backups/ABC"));
  window->session().send_keys({"F10"});
  window->expect_row(0, "SCREEN #10");
  window->session().send_keys({"Down", "Enter"});
  window->expect_row(25, page_line(1));
  paths = flushes_until(dir.path());
  const auto kept = std::stable_partition(paths.begin(), paths.end(), [&](const std::string& p) {
    return p.rfind(dir.file("backups/"), 0) != 0;
  });
  const std::vector<std::string> backup(kept, paths.end());
  paths.erase(kept, paths.end());
  EXPECT_LE(paths.size(), 5u) << ::testing::PrintToString(paths);
  for (const char* ext : {".grd", ".nam", ".mrk"}) {
    EXPECT_EQ(
        std::count_if(backup.begin(), backup.end(),
                      [&](const std::string& p) { return p.ends_with("/ABC" + std::string(ext)); }),
        1)
        << ext << " in " << ::testing::PrintToString(backup);
  }
  EXPECT_EQ(backup.size(), 5u) << ::testing::PrintToString(backup);
  EXPECT_EQ(count(backup, dir.file("backups/ABC")), 1);

  // Leaving through the exit menu.
  window->exit_program();
  paths = flushes_until(marks);
  EXPECT_EQ(count(paths, names), 1);
  EXPECT_EQ(count(paths, dir.path()), 1);
}

}  // namespace
}  // namespace faults
