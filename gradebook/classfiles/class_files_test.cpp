#include "gradebook/classfiles/class_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "gradebook/gradebook_testing.h"
#include "gradebook/program_testing.h"

namespace gb {
namespace {

using con::file_bytes;
using con::kKeyDown;
using con::kKeyEnter;
using con::kKeyEsc;
using con::kKeyLeft;
using con::kKeyTab;
using testing::expect_bytes;
using testing::row_span;

// The expected bytes of a marks file: `records` records whose bytes 0-4 are blanks and whose
// fields are zero characters unless set.
struct Marks {
  explicit Marks(int records) : bytes(records * 525, '\0') {
    for (int r = 0; r < records; ++r) bytes.replace(r * 525, 5, "     ");
  }
  // Field `field` (1-104) of record `record` (from 1), padded with blanks to 5.
  Marks& set(int record, int field, std::string text) {
    text.resize(5, ' ');
    bytes.replace((record - 1) * 525 + 5 * field, 5, text);
    return *this;
  }
  std::string bytes;
};

// The expected bytes of a names file: 100 records of zero characters unless set.
struct Names {
  Names() : bytes(1800, '\0') {}
  Names& set(int student, std::string name) {
    name.resize(18, ' ');
    bytes.replace((student - 1) * 18, 18, name);
    return *this;
  }
  std::string bytes;
};

struct ClassFilesTest : ::testing::Test {
  con::TempDir dir;
  con::HeadlessConsole h{con::system_file_system()};
  int run() { return testing::run(h); }
};

TEST_F(ClassFilesTest, NewClassAfterItsFirstSave) {
  testing::create_class_keys(h.keys, "abc");
  testing::exit_keys(h.keys);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(h.screen.text_since_clear(), "Tallowaybook Terminated\n");
  EXPECT_EQ(file_bytes("ABC.grd"), "1,1\r\n");
  expect_bytes(file_bytes("ABC.nam"), Names().bytes);
  // Only the cell the cursor started on was visited: it is stored as blanks.
  expect_bytes(file_bytes("ABC.mrk"), Marks(10).set(1, 1, "").bytes);
}

TEST_F(ClassFilesTest, NamesAndGradesThroughPageTwoAndBack) {
  testing::create_class_keys(h.keys, "abc");
  h.keys.type("9/12").press(kKeyDown).type("1").press(kKeyDown).type("quiz").press(kKeyDown);
  h.keys.type("85").press(kKeyEnter).type("90").press(kKeyEnter).press(kKeyLeft);
  h.keys.type("smith").press(kKeyEnter).type("jones").press(kKeyEnter);
  for (int i = 0; i < 11; ++i) h.keys.press(kKeyTab);  // into the grades, across to page 2
  const Names names = Names().set(1, "SMITH").set(2, "JONES").set(3, "");
  Marks page1(10);
  page1.set(1, 1, "9/12").set(1, 2, "1").set(1, 3, "QUIZ").set(1, 5, "85").set(1, 6, "90");
  page1.set(1, 7, "");
  for (int c = 2; c <= 10; ++c) page1.set(c, 1, "");
  h.keys.then([&] {
    EXPECT_EQ(row_span(h, 25, 1, 10), "Page 2 - 1");
    EXPECT_EQ(row_span(h, 5, 2, 19), "SMITH             ");
    EXPECT_EQ(row_span(h, 5, 21, 25), "     ");
    EXPECT_EQ(file_bytes("ABC.grd"), "1,1\r\n");
    expect_bytes(file_bytes("ABC.nam"), names.bytes);
    expect_bytes(file_bytes("ABC.mrk"), page1.bytes);
  });
  h.keys.press(kKeyLeft).press(kKeyLeft);  // to the names, back to page 1
  Marks both(20);
  both.bytes.replace(0, 5250, page1.bytes);
  both.set(11, 1, "");
  h.keys.then([&] {
    EXPECT_EQ(row_span(h, 25, 1, 10), "Page 1 - 1");
    EXPECT_EQ(row_span(h, 5, 21, 25), "85   ");
    EXPECT_EQ(row_span(h, 3, 21, 25), "QUIZ ");
    EXPECT_EQ(file_bytes("ABC.grd"), "2,2\r\n");
    expect_bytes(file_bytes("ABC.mrk"), both.bytes);
  });
  testing::exit_keys(h.keys);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file_bytes("ABC.grd"), "2,1\r\n");
  expect_bytes(file_bytes("ABC.nam"), names.bytes);
  expect_bytes(file_bytes("ABC.mrk"), both.bytes);
}

TEST_F(ClassFilesTest, EraseDeletesEveryGradeAndKeepsTheNamesAsLastSaved) {
  testing::create_class_keys(h.keys, "abc");
  h.keys.press(kKeyLeft).type("smith");
  for (int i = 0; i < 11; ++i) h.keys.press(kKeyTab);  // saves page 1, shows page 2
  h.keys.type("77").press(kKeyDown).press(kKeyLeft).press(kKeyDown).type("jones");
  h.keys.press(kCmdErase).press(kKeyDown).press(kKeyEnter).then([&] {
    EXPECT_EQ(file_bytes("ABC.grd"), "1,1\r\n");
    expect_bytes(file_bytes("ABC.mrk"), "");
    EXPECT_EQ(row_span(h, 25, 1, 10), "Page 1 - 1");
    EXPECT_EQ(row_span(h, 5, 2, 19), "SMITH             ");
    EXPECT_EQ(row_span(h, 6, 2, 19), std::string(18, ' '));
    EXPECT_EQ(row_span(h, 1, 21, 25), "     ");
    // Erased from the names column: the redraw puts the cursor on the first name.
    EXPECT_EQ(h.screen.cursor().row, 5);
    EXPECT_EQ(h.screen.cursor().col, 2);
  });
  testing::exit_keys(h.keys);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file_bytes("ABC.grd"), "1,1\r\n");
  expect_bytes(file_bytes("ABC.nam"), Names().set(1, "SMITH").bytes);
  expect_bytes(file_bytes("ABC.mrk"), Marks(10).bytes);
}

// Student 21's grade in column 3 of page 2 is bytes 125-129 of marks record 13 and student
// 100's its bytes 520-524; files are found whatever the case of their names; an 18-character
// name goes back unchanged.
TEST_F(ClassFilesTest, RecordMappingAndFileNamesInAnyCase) {
  Marks marks(20);
  marks.set(13, 25, "77").set(13, 104, "100").set(11, 1, "10/3");
  const Names names = Names().set(1, "ABCDEFGHIJKLMNOPQR").set(21, "KIM");
  con::put_file("ABC.GRD", "2,2\r\n");
  con::put_file("ABC.NAM", names.bytes);
  con::put_file("ABC.MRK", marks.bytes);
  testing::open_class_keys(h.keys, "abc");
  h.keys.then([&] {
    EXPECT_EQ(row_span(h, 1, 21, 25), "10/3 ");
    EXPECT_EQ(row_span(h, 5, 2, 19), "ABCDEFGHIJKLMNOPQR");
  });
  h.keys.press(kKeyTab).press(kKeyTab).press(con::kKeyPgDn).then([&] {
    EXPECT_EQ(row_span(h, 5, 2, 19), "KIM               ");
    EXPECT_EQ(row_span(h, 5, 33, 37), "77   ");
    EXPECT_EQ(row_span(h, 1, 21, 25), "10/3 ");
  });
  h.keys.press(con::kKeyPgDn).press(con::kKeyPgDn).press(con::kKeyPgDn);
  for (int i = 0; i < 19; ++i) h.keys.press(kKeyDown);
  h.keys.then([&] { EXPECT_EQ(row_span(h, 24, 33, 37), "100  "); });
  h.keys.type("9");
  testing::exit_keys(h.keys);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file_bytes("ABC.GRD"), "2,2\r\n");
  expect_bytes(file_bytes("ABC.NAM"), names.bytes);
  // The cells the cursor passed over are stored as blanks.
  marks.set(12, 1, "").set(13, 1, "").set(13, 45, "").set(13, 65, "");
  for (int field = 85; field <= 103; ++field) marks.set(13, field, "");
  marks.set(13, 104, "900");
  expect_bytes(file_bytes("ABC.MRK"), marks.bytes);
  // No file of the class under another case: the three, and the class's hidden lock files.
  int shown = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    shown += entry.path().filename().string().front() != '.';
  }
  EXPECT_EQ(shown, 3);
}

}  // namespace
}  // namespace gb
