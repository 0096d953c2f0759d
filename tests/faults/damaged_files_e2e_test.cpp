// Class files damaged by hand: a header that is short, text or out of range ends the program
// with a message; a names or marks file cut short or holding bytes outside ASCII opens. In no
// case does opening the class change a byte of its files; only an edit and a save do.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/faults/faults.h"

namespace faults {
namespace {

constexpr size_t kNameRecord = 18;
constexpr size_t kMarksRecord = 525;

// 100 names "STUDENT 1" ... and one page of marks: every grade of column c is c * 10.
std::string names_file() {
  std::string bytes;
  for (int n = 1; n <= 100; ++n) {
    std::string name = "STUDENT " + std::to_string(n);
    name.resize(kNameRecord, ' ');
    bytes += name;
  }
  return bytes;
}

std::string marks_file() {
  std::string bytes;
  for (int c = 1; c <= 10; ++c) {
    std::string record(5, ' ');
    for (int field = 1; field <= 104; ++field) {
      std::string cell = field == 1 ? "1/9" : field <= 4 ? "" : std::to_string(c * 10);
      cell.resize(5, ' ');
      record += cell;
    }
    bytes += record;
  }
  return bytes;
}

// Accented and box glyphs, control characters (bell, clear screen, line ends) and a zero byte
// inside a name: each shows as its glyph, and the sheet around it stays as it is.
std::string odd_name() {
  return std::string(
      "\x80\x9A\xE1\x01\x1B\x07\x00\x0C\x0D\x0A\x7F\xB3\xC4"
      "ABC \xDB",
      kNameRecord);
}

struct ClassSet {
  std::string header, names, marks;
};

void write_set(const con::TempDir& dir, const ClassSet& set) {
  con::put_file(dir.file("ABC.grd"), set.header);
  con::put_file(dir.file("ABC.nam"), set.names);
  con::put_file(dir.file("ABC.mrk"), set.marks);
}

void expect_unchanged(const con::TempDir& dir, const ClassSet& set) {
  EXPECT_EQ(con::file_bytes(dir.file("ABC.grd")), set.header);
  EXPECT_EQ(con::file_bytes(dir.file("ABC.nam")), set.names);
  EXPECT_EQ(con::file_bytes(dir.file("ABC.mrk")), set.marks);
}

TEST(DamagedClassFiles, BadHeaderEndsWithAMessageAndChangesNothing) {
  const std::string kPastEnd = "Input Past End     Program Terminanted";
  const std::string kNoPages = "ABC.grd holds no valid page numbers (1 to 500)";
  struct Case {
    std::string header;
    std::string message;
  };
  const Case cases[] = {
      {"", kPastEnd},
      {"1\r\n", kPastEnd},
      {"7", kPastEnd},
      {"abc,def\r\n", kNoPages},
      {"\"ab\",\"cd\"\r\n", kNoPages},
      {"0,0\r\n", kNoPages},
      {"0,1\r\n", kNoPages},
      {"9999,1\r\n", kNoPages},
      {"9999,9999\r\n", kNoPages},
      {"1,9999\r\n", kNoPages},
      {"\x80\xFF,\x01\x1B\r\n", kNoPages},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("header: " + c.header);
    con::TempDir dir{con::TempDir::Cwd::kStay};
    const ClassSet set{c.header, names_file(), marks_file()};
    write_set(dir, set);
    GradebookWindow window(dir.path());
    window.leave_opening_screen();
    window.type_class_name("abc");
    EXPECT_EQ(window.session().wait_exit(), 1) << window.session().dump();
    EXPECT_EQ(window.session().row(1), c.message);
    expect_unchanged(dir, set);
  }
}

TEST(DamagedClassFiles, ShortOrNonAsciiNamesAndMarksOpenUnchanged) {
  std::string odd_names = names_file();
  odd_names.replace(0, kNameRecord, odd_name());
  std::string odd_marks = marks_file();
  odd_marks.replace(25, 5, std::string("\xFF\x00\x1B\x80\x09", 5));  // student 1, column 1
  struct Case {
    const char* what;
    ClassSet set;
    std::string row5;  // the start of student 1's row on the sheet
  };
  const Case cases[] = {
      {"names cut short",
       {"1,1\r\n", names_file().substr(0, 1000), marks_file()},
       "│STUDENT 1         │10   │20   │"},
      {"names cut inside record 1",
       {"1,1\r\n", names_file().substr(0, 7), marks_file()},
       "│STUDENT           │10   │20   │"},
      {"marks cut short",
       {"1,1\r\n", names_file(), marks_file().substr(0, 2 * kMarksRecord + 60)},
       "│STUDENT 1         │10   │20   │30   │     │"},
      {"no marks at all", {"1,1\r\n", names_file(), ""}, "│STUDENT 1         │     │     │"},
      {"bytes outside ASCII",
       {"1,1\r\n", odd_names, odd_marks},
       "│ÇÜß☺←• ♀♪◙⌂│─ABC █│\u00A0 ←Ç○│20   │"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    con::TempDir dir{con::TempDir::Cwd::kStay};
    write_set(dir, c.set);
    GradebookWindow window(dir.path());
    window.open_class("abc");
    window.expect_row(25, page_line(1));
    window.expect_row(5, c.row5);
    EXPECT_TRUE(window.session().row(1).starts_with("ABC         Date >"))
        << window.session().dump();
    EXPECT_EQ(window.session().row(4).substr(0, 3), "┌") << window.session().dump();
    EXPECT_EQ(window.session().format("#{window_bell_flag}"), "0");
    // Over every name of section 1 and every grade of column 10, and through all five
    // sections (the sheet drops keys typed while it is drawn: wait for each section).
    window.session().send_keys({"Left"});
    for (int i = 0; i < 19; ++i) window.session().send_keys({"Down"});
    window.press("Down", page_line(1, 2));
    for (int s = 3; s <= 5; ++s) window.press("NPage", page_line(1, s));
    for (int s = 4; s >= 1; --s) window.press("PPage", page_line(1, s));
    for (int i = 0; i < 10; ++i) window.session().send_keys({"Tab"});
    for (int i = 0; i < 22; ++i) window.session().send_keys({"Down"});
    window.press("Down", page_line(1, 2));
    window.press("PPage", page_line(1, 1));
    expect_unchanged(dir, c.set);
    EXPECT_EQ(::kill(window.pid(), SIGKILL), 0);
    ASSERT_TRUE(wait_gone(window.pid()));
    expect_unchanged(dir, c.set);
  }
}

// An edit and a save change the record edited; the rest of a short names file is written
// back as it was read, with the missing records as zero bytes.
TEST(DamagedClassFiles, SavingAShortNamesFileKeepsEveryOtherByte) {
  con::TempDir dir{con::TempDir::Cwd::kStay};
  std::string names = names_file().substr(0, 1000);
  names.replace(kNameRecord, kNameRecord, odd_name());
  const ClassSet set{"1,1\r\n", names, marks_file()};
  write_set(dir, set);
  GradebookWindow window(dir.path());
  window.open_class("abc");
  window.session().send_keys({"Left"});
  for (int i = 0; i < 9; ++i) window.session().send_keys({"DC"});
  window.session().send_text("kim");
  window.expect_row(5, "│KIM               │");
  window.exit_program();
  EXPECT_EQ(con::file_bytes(dir.file("ABC.grd")), "1,1\r\n");
  std::string saved = "KIM" + std::string(15, ' ') + names.substr(kNameRecord);
  saved.resize(100 * kNameRecord, '\0');
  EXPECT_EQ(con::file_bytes(dir.file("ABC.nam")), saved);
  EXPECT_EQ(con::file_bytes(dir.file("ABC.mrk")), set.marks);
}

}  // namespace
}  // namespace faults
