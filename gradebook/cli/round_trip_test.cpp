// The largest class (500 pages, 100 students) out as CSV and back in: the class that comes
// back is the same class, file for file and byte for byte, so its screens, averages and
// printed reports are the original's; and its export is the same CSV.
#include <gtest/gtest.h>

#include <filesystem>

#include "bench/largest_class.h"
#include "console/temp_dir_testing.h"
#include "gradebook/cli/cli_testing.h"

namespace gb::testing {
namespace {

TEST(RoundTrip, TheLargestClassComesBackByteForByte) {
  con::TempDir dir;
  bench::write_largest_class(dir.path());
  const CommandRun exported = run_tallowaybook({"export", "BIGCLASS", "-o", "big.csv"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string csv = con::file_bytes("big.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 104) << "the heading, three, 100 slots";
  const std::string heading = csv.substr(0, csv.find('\r'));
  EXPECT_EQ(std::count(heading.begin(), heading.end(), ','), 5001) << "Slot, Name, 5000 columns";

  std::filesystem::create_directory("copy");
  std::filesystem::current_path("copy");
  const CommandRun imported = run_tallowaybook({"import", "BIGCLASS", "../big.csv"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "class BIGCLASS created: 100 names, 5000 grade columns on 500 pages\n");
  for (const char* file : {"BIGCLASS.grd", "BIGCLASS.nam", "BIGCLASS.mrk"}) {
    EXPECT_TRUE(con::file_bytes(file) == con::file_bytes(dir.file(file))) << file;
  }
  const CommandRun again = run_tallowaybook({"export", "BIGCLASS"});
  EXPECT_TRUE(again.out == csv) << "the same CSV";
  std::filesystem::current_path(dir.path());
}

}  // namespace
}  // namespace gb::testing
