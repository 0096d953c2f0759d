// The benchmark's largest class opens in the gradebook as generated, and the gradebook writes
// it back byte for byte.
#include "bench/largest_class.h"

#include <gtest/gtest.h>

#include "gradebook/gradebook_testing.h"
#include "gradebook/program_testing.h"

namespace bench {
namespace {

using con::file_bytes;
using gb::testing::row_text;

// Keeps the generated names and marks in memory, lets the gradebook open, page through and leave
// the class, then compares the files with those copies. The keys and the checks between them are
// queued first; run() plays them, so the checks in the lambdas see the screen as it stands at that
// point.
TEST(LargestClass, OpensAndIsWrittenBackUnchanged) {
  con::TempDir dir;
  write_largest_class(dir.path());
  const std::string names = file_bytes("BIGCLASS.nam");
  const std::string marks = file_bytes("BIGCLASS.mrk");
  EXPECT_EQ(file_bytes("BIGCLASS.grd"), "500,1\r\n");
  EXPECT_EQ(names.size(), 100u * 18);
  // 500 pages of ten columns give 5,000 records of 525 bytes, 2,625,000 in all.
  EXPECT_EQ(marks.size(), 500u * 10 * 525);

  con::HeadlessConsole h{con::system_file_system()};
  gb::testing::open_class_keys(h.keys, "bigclass");
  h.keys.then([&] {
    EXPECT_EQ(row_text(h, 25).substr(0, 12), "Page 1 - 1  ");
    const ColumnHeader first = column_header(1, 1);
    EXPECT_EQ(gb::testing::row_span(h, 1, 21, 25), first.date);
    EXPECT_NE(row_text(h, 5).find(student_name(1)), std::string::npos) << row_text(h, 5);
    for (std::string_view subset : kSubsetNames) {  // all nine in use on the first page
      EXPECT_NE(row_text(h, 3).find(subset), std::string::npos) << subset;
    }
  });
  // Each PgDn moves one section of 20 students on, so four lead from section 1 to section 5, whose
  // last row holds student 100.
  for (int i = 0; i < 4; ++i) h.keys.press(con::kKeyPgDn);
  h.keys.then([&] {
    EXPECT_EQ(row_text(h, 25).substr(0, 12), "Page 1 - 5  ");
    EXPECT_NE(row_text(h, 24).find(student_name(100)), std::string::npos) << row_text(h, 24);
  });
  gb::testing::exit_keys(h.keys);
  EXPECT_EQ(gb::testing::run(h), 0);
  EXPECT_EQ(file_bytes("BIGCLASS.nam"), names);
  EXPECT_EQ(file_bytes("BIGCLASS.mrk"), marks);
}

}  // namespace
}  // namespace bench
