#include "gradebook/classfiles/sort.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "console/must_run_testing.h"
#include "console/test_disk_testing.h"
#include "gradebook/class_fixture_testing.h"
#include "gradebook/classfiles/backups.h"
#include "gradebook/gradebook_testing.h"
#include "gradebook/program_testing.h"

namespace gb {
namespace {

using con::file_bytes;
using con::kKeyEnter;
using con::kKeyF4;
using testing::ClassFixture;
using testing::padded;
using testing::row_span;

struct SortCommandTest : ::testing::Test {
  con::TempDir dir;
  con::HeadlessConsole h{con::system_file_system()};
};

// Valid names in rows 1 and 5 of section 1 and row 1 of section 2, grades on two pages: every
// page is rearranged alike, the column headers stay, the last page is shown.
TEST_F(SortCommandTest, NamesInRows1And5And21OverTwoPages) {
  ClassFixture cls("ABC", 2, 1);
  cls.name(1, "SMITH").name(5, "ADAMS").name(21, "JONES").name(4, "");
  cls.column(1, 1, "9/12", "1", "QUIZ").grade(1, 1, 1, "80").grade(1, 1, 5, "70");
  cls.grade(1, 1, 21, "90").grade(1, 2, 4, "44");
  cls.column(2, 3, "10/1", "2", "HW").grade(2, 3, 1, "1").grade(2, 3, 5, "2").grade(2, 3, 21, "3");
  cls.write();
  const std::string names_before = file_bytes("ABC.nam");
  testing::open_class_keys(h.keys, "abc");
  std::vector<std::string> progress;  // row 12 whenever it changed while the pages were loaded
  h.keys.press(con::kKeyPgDn).press(kKeyF4).then([&] {
    EXPECT_EQ(row_span(h, 12, 20, 60),
              "║   SORT and COMPRESS  Class ABC" + std::string(8, ' ') + "║");
    h.keys.on_poll = [&] {
      const std::string row = testing::row_text(h, 12);
      if (row.find("Compressing") != std::string::npos &&
          (progress.empty() || progress.back() != row)) {
        progress.push_back(row);
      }
    };
  });
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 25, 1, 10), "Page 2 - 2");
    EXPECT_EQ(row_span(h, 5, 1, 20), "│                  │");
    EXPECT_EQ(row_span(h, 1, 21, 40), std::string(12, ' ') + "10/1    ");
  });
  h.keys.press(con::kKeyPgUp).then([&] {
    EXPECT_EQ(row_span(h, 5, 1, 44), "│ADAMS             │     │     │2    │     │");
    EXPECT_EQ(row_span(h, 6, 1, 44), "│JONES             │     │     │3    │     │");
    EXPECT_EQ(row_span(h, 7, 1, 44), "│SMITH             │     │     │1    │     │");
    EXPECT_EQ(row_span(h, 8, 1, 44), "│                  │     │     │     │     │");
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  // Each page's line overwrites the last; the dot of page 1's sort stays beside it.
  const std::string line = std::string(23, ' ') + "Compressing and Sorting Xpage ";
  EXPECT_EQ(progress, (std::vector<std::string>{line + " 1", line + " 1   .", line + " 2   ."}));

  EXPECT_EQ(file_bytes("ABC.grd"), "2,2\r\n");
  const std::string names = file_bytes("ABC.nam");
  EXPECT_EQ(names.substr(0, 4 * 18),
            padded("ADAMS") + padded("JONES") + padded("SMITH") + padded(""));
  EXPECT_EQ(names.substr(4 * 18, 18), padded(""));
  EXPECT_EQ(names.substr(20 * 18, 18), padded(""));
  const std::string marks = file_bytes("ABC.mrk");
  auto field = [&](int record, int k) { return marks.substr((record - 1) * 525 + 5 * k, 5); };
  EXPECT_EQ(field(1, 1) + field(1, 2) + field(1, 3), "9/12 1    QUIZ ");
  EXPECT_EQ(field(1, 5) + field(1, 6) + field(1, 7) + field(1, 9), "70   90   80        ");
  EXPECT_EQ(field(1, 25), "     ");
  EXPECT_EQ(field(2, 8), "44   ");  // row 4: blank name, nobody moved in
  EXPECT_EQ(field(13, 2) + field(13, 5) + field(13, 6) + field(13, 7), "2    2    3    1    ");
  EXPECT_EQ(field(13, 9) + field(13, 25), "          ");

  // temp.wrk: the names as they were, 100 quoted lines of 18 characters.
  const std::string work = file_bytes("temp.wrk");
  ASSERT_EQ(work.size(), 100u * 22);
  for (int k = 1; k <= 100; ++k) {
    EXPECT_EQ(work.substr((k - 1) * 22, 22),
              "\"" + names_before.substr((k - 1) * 18, 18) + "\"\r\n")
        << k;
  }
}

// Typed names go in upper case: the two ADAMS rows sort next to each other before BROWN.
TEST_F(SortCommandTest, BrownAdamsAdams) {
  testing::create_class_keys(h.keys, "abc");
  h.keys.press(con::kKeyLeft).type("Brown\radams\rAdams\r");
  h.keys.press(con::kKeyTab).press(con::kKeyDown).press(con::kKeyDown).press(con::kKeyDown);
  h.keys.type("1\r2\r3\r").press(kKeyF4).press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 5, 1, 26), "│ADAMS             │2    │");
    EXPECT_EQ(row_span(h, 6, 1, 26), "│ADAMS             │3    │");
    EXPECT_EQ(row_span(h, 7, 1, 26), "│BROWN             │1    │");
    EXPECT_EQ(row_span(h, 25, 1, 10), "Page 1 - 1");
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  // Names never written stay as they were read: zero characters in temp.wrk.
  EXPECT_EQ(file_bytes("temp.wrk").substr(4 * 22, 22), "\"" + std::string(18, '\0') + "\"\r\n");
}

// A damaged names file: a name holding a line end, a quote and a comma does not come back
// from temp.wrk as one item; every student still ends beside their own grades.
TEST_F(SortCommandTest, DamagedNameKeepsEveryoneBesideTheirGrades) {
  const std::string damaged = std::string("AB\r\n\"C,D");
  ClassFixture cls;
  cls.name(1, "ZED").name(2, damaged).name(3, "MAX");
  cls.grade(1, 1, 1, "1").grade(1, 1, 2, "2").grade(1, 1, 3, "3");
  cls.write();
  testing::open_class_keys(h.keys, "abc");
  h.keys.press(kKeyF4).press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 6, 1, 26), "│MAX               │3    │");
    EXPECT_EQ(row_span(h, 7, 1, 26), "│ZED               │1    │");
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  EXPECT_EQ(file_bytes("ABC.nam").substr(0, 3 * 18),
            padded(damaged) + padded("MAX") + padded("ZED"));
  EXPECT_EQ(file_bytes("ABC.mrk").substr(25, 15), "2    3    1    ");
}

TEST_F(SortCommandTest, AbortChangesNothing) {
  ClassFixture cls;
  cls.name(2, "SMITH");
  cls.write();
  testing::open_class_keys(h.keys, "abc");
  h.keys.press(kKeyF4).press(con::kKeyDown).press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 6, 1, 20), "│SMITH             │");
  });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  EXPECT_FALSE(std::filesystem::exists("temp.wrk"));
  EXPECT_EQ(file_bytes("ABC.nam").substr(18, 18), padded("SMITH"));
}

// The header is rewritten (and flushed to storage) once, with the last page, not for every
// page sorted: while the pages before the last are sorted it still names the page the user
// was on. Watched at every read of the keyboard, which each page's load and save make.
TEST_F(SortCommandTest, HeaderWrittenOnceWithTheLastPage) {
  ClassFixture cls("ABC", 3, 2);
  cls.name(1, "SMITH").name(2, "ADAMS");
  cls.write();
  std::vector<std::string> headers;  // the header's contents as they changed
  testing::open_class_keys(h.keys, "abc");
  h.keys.press(kKeyF4).then([&] {
    h.keys.on_poll = [&] {
      const std::string now = file_bytes("ABC.grd");
      if (headers.empty() || headers.back() != now) headers.push_back(now);
    };
  });
  h.keys.press(kKeyEnter).then([&] { h.keys.on_poll = nullptr; });
  EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  EXPECT_EQ(headers, (std::vector<std::string>{"3,2\r\n", "3,3\r\n"}));
  EXPECT_EQ(file_bytes("ABC.nam").substr(0, 36), padded("ADAMS") + padded("SMITH"));
}

// A disk that fills up as the sort starts: with no room at all the backup of the class is
// refused, and with room for the backup alone writing temp.wrk fails, both before anything is
// moved. The disk-full box, no temp.wrk left behind, and the class is as it was: no page
// dropped from the header, every page's grades beside the right names.
class SortOnAFullDisk : public ::testing::TestWithParam<con::TestDisk::Kind> {};

INSTANTIATE_TEST_SUITE_P(, SortOnAFullDisk,
                         ::testing::Values(con::TestDisk::Kind::kTmpfs,
                                           con::TestDisk::Kind::kFaultFileSystem),
                         [](const auto& kind) { return con::TestDisk::name(kind.param); });

TEST_P(SortOnAFullDisk, LeavesEveryPageAsItWas) {
  for (const bool room_for_the_backup : {false, true}) {
    SCOPED_TRACE(room_for_the_backup ? "room for the backup" : "no room");
    con::TestDisk disk(GetParam(), 256 * 1024);
    TK_SKIP_UNLESS(disk.ready(), disk.why());
    con::HeadlessConsole h(disk.file_system());
    ClassFixture cls("ABC", 3, 1);
    cls.name(1, "SMITH").name(2, "JONES");
    for (int p = 1; p <= 3; ++p) cls.grade(p, 1, 1, "1" + std::to_string(p)).grade(p, 1, 2, "2");
    cls.write();
    const std::string names = file_bytes("ABC.nam"), marks = file_bytes("ABC.mrk");
    // The room a backup of this class takes, measured by making one.
    const long before = disk.free_bytes();
    back_up_class(disk.file_system(), ".", "ABC", BackupCause::kSortAndCompress, 0);
    const long backup_room = before - disk.free_bytes();
    ASSERT_GT(backup_room, 0);
    testing::open_class_keys(h.keys, "abc");
    h.keys.press(kKeyF4).then([&] { disk.fill(room_for_the_backup ? backup_room : 0); });
    h.keys.press(kKeyEnter).then([&] {
      EXPECT_EQ(row_span(h, 6, 20, 61), "╔═════════════ Disk is Full! ════════════╗");
      EXPECT_EQ(list_backups(disk.file_system(), ".", "ABC").size(), room_for_the_backup ? 2u : 1u);
      EXPECT_FALSE(std::filesystem::exists("temp.wrk"));
      disk.remove_filler();
    });
    h.keys.press(con::kKeyDown).press(kKeyEnter).then([&] {
      EXPECT_NE(testing::row_text(h, 1).find("SCREEN #2"), std::string::npos);
    });
    EXPECT_EQ(testing::run(h), testing::kScriptEnded);
    EXPECT_EQ(file_bytes("ABC.grd"), "3,1\r\n");
    EXPECT_EQ(file_bytes("ABC.nam"), names);
    EXPECT_EQ(file_bytes("ABC.mrk"), marks);
  }
}

}  // namespace
}  // namespace gb
