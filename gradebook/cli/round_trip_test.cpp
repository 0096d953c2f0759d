// A class out as CSV and back in: the class that comes back is the same class, file for file
// and byte for byte, so its screens, averages and printed reports are the original's; and its
// export is the same CSV. The CSV does not say which page the class was left on: the class
// that comes back opens on page 1. On the fixture class (code page 437 names, a slot with a
// grade and no name, a grade as text, left on page 2), with a slot whose name was never
// written, and on the largest class (500 pages, 100 students).
#include <gtest/gtest.h>

#include <filesystem>

#include "bench/largest_class.h"
#include "console/temp_dir_testing.h"
#include "gradebook/cli/cli_testing.h"

namespace gb::testing {
namespace {

// Exports class `name` from the current directory, imports the CSV into a new class in a
// folder of its own and exports that; returns the first CSV. The new class's header is
// `header`, its other files the original's.
std::string expect_round_trip(const con::TempDir& dir, const std::string& name,
                              const std::string& created, const std::string& header) {
  const CommandRun exported =
      run_tallowaybook({"export", name, "-o", "class.csv"}, con::system_file_system());
  EXPECT_EQ(exported.status, 0) << exported.err;
  const std::string csv = con::file_bytes("class.csv");
  std::filesystem::create_directory("copy");
  std::filesystem::current_path("copy");
  const CommandRun imported =
      run_tallowaybook({"import", name, "../class.csv"}, con::system_file_system());
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "class " + name + " created: " + created + "\n");
  EXPECT_EQ(con::file_bytes(name + ".grd"), header);
  for (const char* ext : {".nam", ".mrk"}) {
    EXPECT_TRUE(con::file_bytes(name + ext) == con::file_bytes(dir.file(name + ext))) << ext;
  }
  const CommandRun again = run_tallowaybook({"export", name}, con::system_file_system());
  EXPECT_TRUE(again.out == csv) << "the same CSV";
  std::filesystem::current_path(dir.path());
  return csv;
}

TEST(RoundTrip, TheFixtureClassComesBackByteForByte) {
  con::TempDir dir;
  fixture_class().write();
  EXPECT_EQ(con::file_bytes("GRADE7.grd"), "3,2\r\n");
  expect_round_trip(dir, "GRADE7", "8 names, 4 grade columns on 3 pages", "3,1\r\n");
}

// A slot with a grade and no name comes back as it was: a name never typed (zero
// characters), which no average counts, stays one, and a name of blanks (typed and taken out
// again), which the total counts, stays blanks; so the averages of the export do not change.
TEST(RoundTrip, ASlotWithAGradeAndNoNameComesBackAsItWas) {
  con::TempDir dir;
  ClassFixture c = fixture_class();  // slot 7: a grade and a name of blanks
  c.grade(1, 1, 9, "77").write();
  std::string names = con::file_bytes("GRADE7.nam");
  names.replace(8 * 18, 18, std::string(18, '\0'));  // slot 9: a name never written
  con::put_file("GRADE7.nam", names);
  const std::string csv =
      expect_round_trip(dir, "GRADE7", "8 names, 4 grade columns on 3 pages", "3,1\r\n");
  EXPECT_NE(csv.find("\r\n9,,77,,,,,,,\r\n"), std::string::npos) << "no average: " << csv;
  EXPECT_NE(csv.find("\r\n7,,70,,,,70.00,,,\r\n"), std::string::npos) << csv;
}

TEST(RoundTrip, TheLargestClassComesBackByteForByte) {
  con::TempDir dir;
  bench::write_largest_class(dir.path());
  const std::string csv =
      expect_round_trip(dir, "BIGCLASS", "100 names, 5000 grade columns on 500 pages",
                        con::file_bytes("BIGCLASS.grd"));
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 104) << "the heading, three, 100 slots";
  const std::string heading = csv.substr(0, csv.find('\r'));
  EXPECT_EQ(std::count(heading.begin(), heading.end(), ','), 5011)
      << "Slot, Name, 5000 columns, the total and nine subset averages";
}

}  // namespace
}  // namespace gb::testing
