// kestro on a data disk filled to the last byte (a small tmpfs, as root). The kernel has no
// room there for a second copy of RANGE.DAT or EVAL.DAT, nor for the first block of a file not
// there yet, but the blocks an existing file holds still take new bytes. So a change of a file
// that exists is written over its old bytes, even a longer line; a change that would create
// the file is told as not written and leaves no file behind, not an empty one.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "console/must_run_testing.h"
#include "tests/faults/faults.h"

namespace faults {
namespace {

constexpr long kDiskBytes = 256 * 1024;

// The names in a folder.
std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(KestroOnAFullDisk, AChangeIsWrittenOverTheOldBytesOrToldAndLeavesNoFile) {
  const struct {
    const char* file;
    const char* before;  // the file's line when the disk fills; nullptr: no file
  } cases[] = {
      {"RANGE.DAT", "9,8,7,6,5,4,3,2\r\n"},
      {"RANGE.DAT", nullptr},
      {"EVAL.DAT", "60,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,100\r\n"},
      {"EVAL.DAT", nullptr},
  };
  for (const auto& c : cases) {
    const bool ranges = std::string(c.file) == "RANGE.DAT";
    SCOPED_TRACE(std::string(c.file) + (c.before ? " there before" : " not there"));
    con::TempDir disk{con::TempDir::Cwd::kStay};
    std::string why;
    TK_SKIP_UNLESS(disk.mount_tmpfs(kDiskBytes, why), why);
    if (c.before) con::put_file(disk.file(c.file), c.before);
    disk.fill();

    KestroWindow k(disk.path());
    if (ranges) {
      k.session().send_keys({"v"});
      change_ranges(k);
    } else {
      declare_weightings(k);
    }
    if (!c.before) {
      k.expect_row(3, "Data file " + std::string(c.file) + " could not be written.");
      k.session().send_keys({"Space"});
    }
    if (ranges) {
      k.expect_row(12, "F :   54  to   0");
      k.session().send_keys({"1"});
    } else {
      k.expect_row(17, "<4>  Go to Main Menu");
      k.session().send_keys({"4"});
    }
    k.expect_main_menu();
    k.quit();

    if (c.before) {
      EXPECT_EQ(names_in(disk.path()), (std::set<std::string>{"FILLER", c.file}));
      EXPECT_EQ(con::file_bytes(disk.file(c.file)), ranges ? kChangedRanges : kDeclaredWeightings);
    } else {
      EXPECT_EQ(names_in(disk.path()), std::set<std::string>{"FILLER"});
    }
  }
}

}  // namespace
}  // namespace faults
