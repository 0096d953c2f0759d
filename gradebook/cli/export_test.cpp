#include <gtest/gtest.h>

#include "console/temp_dir_testing.h"
#include "gradebook/cli/cli_testing.h"

namespace gb::testing {
namespace {

TEST(ExportTest, TheFixtureClassAsCsvByteForByte) {
  con::TempDir dir;
  fixture_class().write();
  const CommandRun run = run_tallowaybook({"export", "grade7"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, kFixtureCsv);

  // -o writes the same bytes into a file, and prints nothing.
  const CommandRun to_file = run_tallowaybook({"export", "GRADE7", "-o", "out.csv"});
  EXPECT_EQ(to_file.status, 0) << to_file.err;
  EXPECT_EQ(to_file.out, "");
  EXPECT_EQ(con::file_bytes("out.csv"), kFixtureCsv);
}

TEST(ExportTest, NeverWrittenRecordsAndAShortMarksFileReadAsEmpty) {
  con::TempDir dir;
  ClassFixture c("ABC", 2);
  c.name(3, "LEE").column(1, 2, "09/01", "1", "QUIZ").grade(1, 2, 3, "80");
  c.write();
  // Names never written are zero bytes; the marks file ends inside page 1's third record.
  std::string names = con::file_bytes("ABC.nam");
  names.replace(0, 18, std::string(18, '\0'));
  con::put_file("ABC.nam", names);
  con::put_file("ABC.mrk", con::file_bytes("ABC.mrk").substr(0, 2 * 525 + 40));
  const CommandRun run = run_tallowaybook({"export", "ABC"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Slot,Name,Page 1 Column 2\r\nDate,,09/01\r\nWeight of grade,,1\r\n"
            "Mark Based on,,QUIZ\r\n3,LEE,80\r\n");
}

TEST(ExportTest, RefusalsAndTheConventions) {
  con::TempDir dir;
  con::put_file("BAD.grd", "0,1\r\n");
  con::put_file("SHORT.grd", "1\r\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"export", "NOPE"}, 1, "tallowaybook: there is no class NOPE in this folder\n"},
      {{"export", "BAD"},
       1,
       "tallowaybook: BAD.grd does not hold two page numbers from 1 to 500\n"},
      {{"export", "SHORT"}, 1, "tallowaybook: class SHORT: Input past end of file\n"},
      {{"export", "TOOLONGNAME"},
       2,
       "tallowaybook: 'TOOLONGNAME' is not a class name: 1 to 8 letters and digits\n"
       "Try 'tallowaybook --help'.\n"},
      {{"export", "A-B"},
       2,
       "tallowaybook: 'A-B' is not a class name: 1 to 8 letters and digits\n"
       "Try 'tallowaybook --help'.\n"},
      {{"export"}, 2, "tallowaybook: export takes one class name\nTry 'tallowaybook --help'.\n"},
      {{"export", "ABC", "--bogus"},
       2,
       "tallowaybook: unknown option '--bogus'\nTry 'tallowaybook --help'.\n"},
      {{"frobnicate"},
       2,
       "tallowaybook: unknown command 'frobnicate'\nTry 'tallowaybook --help'.\n"},
  };
  for (const Case& c : cases) {
    const CommandRun run = run_tallowaybook(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(run_tallowaybook({"--version"}).out, "tallowaybook 3.3\n");
  const CommandRun help = run_tallowaybook({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: tallowaybook\n")) << help.out;
  EXPECT_EQ(run_tallowaybook({"export", "--help"}).out, help.out);
}

}  // namespace
}  // namespace gb::testing
