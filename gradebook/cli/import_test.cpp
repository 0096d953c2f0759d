#include <gtest/gtest.h>

#include <filesystem>

#include "console/file_lock.h"
#include "console/file_system_testing.h"
#include "console/temp_dir_testing.h"
#include "gradebook/cli/cli_testing.h"
#include "gradebook/gradebook_testing.h"

namespace gb::testing {
namespace {

namespace fs = std::filesystem;

// The files in the current directory, by name.
std::vector<std::string> folder() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A roster file of names NAME1 to NAMEn, one a line.
std::string roster(int n) {
  std::string text;
  for (int k = 1; k <= n; ++k) text += "name" + std::to_string(k) + "\n";
  return text;
}

class ImportTest : public ::testing::Test {
 protected:
  // Imports `bytes` as class ABC (with `more` arguments); the file is f.csv.
  CommandRun import(const std::string& bytes, std::vector<std::string> more = {},
                    const std::string& name = "abc") {
    con::put_file("f.csv", bytes);
    std::vector<std::string> args{"import", name, "f.csv"};
    args.insert(args.end(), more.begin(), more.end());
    return run_tallowaybook(args, con::system_file_system());
  }
  con::TempDir dir;
};

TEST_F(ImportTest, ARosterOfOneHundredNamesMakesANewClass) {
  const CommandRun run = import(roster(100));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "class ABC created: 100 names, 0 grade columns on 1 page\n");
  std::string names;
  for (int k = 1; k <= 100; ++k) names += padded("NAME" + std::to_string(k), 18);
  EXPECT_EQ(con::file_bytes("ABC.nam"), names);
  EXPECT_EQ(con::file_bytes("ABC.grd"), "1,1\r\n");
  EXPECT_EQ(con::file_bytes("ABC.mrk"), std::string(10 * 525, ' '));
  EXPECT_EQ(folder(), (std::vector<std::string>{".ABC.files.lock", ".ABC.lock", "ABC.grd",
                                                "ABC.mrk", "ABC.nam", "f.csv"}));
}

// Rosters as schools' systems and spreadsheets make them: the heading of the names as they
// call it, below a title row, or split in Last Name and First Name; a heading with two columns
// that may hold the names, or none, is refused rather than read as names.
TEST_F(ImportTest, RosterHeadingsAsSchoolsWriteThem) {
  struct Case {
    std::string bytes;
    int status;
    std::string names;  // the first two names records, when the import is done
    std::string err;
  };
  const std::string ok = "";
  const Case cases[] = {
      {"Id,Full Name,Room\n1,Adams Ann,7B\n2,Brown,7B\n", 0,
       padded("ADAMS ANN", 18) + padded("BROWN", 18), ok},
      {"Roster 7B,\n\nId,Student Name\n1,Adams\n2,Brown\n", 0,
       padded("ADAMS", 18) + padded("BROWN", 18),
       "tallowaybook: f.csv: the names' heading is on line 3; the lines above it were passed "
       "over\n"},
      {"ID,Last Name,First Name\n1,Adams,Ann\n2,Brown,\n", 0,
       padded("ADAMS, ANN", 18) + padded("BROWN", 18), ok},
      {"Id,Name,Guardian,Name\n1,Adams,Mr Adams,Ann Adams\n", 1, "",
       "tallowaybook: f.csv:1:18: two columns may hold the names, 'Name' (column 2) and 'Name' "
       "(column 4): rename the other one (such as Guardian Name) or take it out\n"},
      {"Roster 7B\nId,Room\n1,7B\n", 1, "",
       "tallowaybook: f.csv:2:1: the heading names no column of names (Name, Full Name, "
       "Student, Student Name, or Last Name with First Name): name the column of names so, or "
       "give one name a line\n"},
      {"Last Name,First Name\nVanderbilt-Whitney,Alexandra\n", 1, "",
       "tallowaybook: f.csv:2:1: 'Vanderbilt-Whitney, Alexandra' is 29 characters long; a name "
       "holds 18 (Last Name, First Name)\n"},
  };
  for (const Case& c : cases) {
    const CommandRun run = import(c.bytes);
    EXPECT_EQ(run.status, c.status) << c.bytes;
    EXPECT_EQ(run.err, c.err) << c.bytes;
    if (c.status == 0) {
      EXPECT_EQ(con::file_bytes("ABC.nam").substr(0, 36), c.names) << c.bytes;
    }
    fs::remove_all("ABC.grd"), fs::remove_all("ABC.nam"), fs::remove_all("ABC.mrk");
  }
}

TEST_F(ImportTest, ARefusedFileWritesNothing) {
  struct Case {
    std::string bytes;
    std::string err;
  };
  const Case cases[] = {
      {roster(101),
       "tallowaybook: f.csv:101:1: a class holds at most 100 students: this is name "
       "101\n"},
      {"SMITH\nJONES\nO~BRIEN\n", "tallowaybook: f.csv:3:2: '~' cannot be typed in a name\n"},
      {"Id,Name\n1,  CAFÉ €\n2,\"A\tB\"\n3,ABCDEFGHIJKLMNOPQRS\n",
       "tallowaybook: f.csv:2:10: '€' is not a character the class files can hold (code page 437)\n"
       "tallowaybook: f.csv:3:5: the control character 9 cannot be typed in a name\n"
       "tallowaybook: f.csv:4:3: 'ABCDEFGHIJKLMNOPQRS' is 19 characters long; a name holds 18\n"},
      // Dates a spreadsheet made of a Date (09/01) and of grades (9/10, 1/2); a number too
      // long is no date.
      {"Slot,Name,Page 1 Column 1\nDate,,2027/09/01\n1,ANN,9/10/2027\n2,BO,2027-01-02\n"
       "3,CY,123456\n",
       "tallowaybook: f.csv:2:7: '2027/09/01' is 10 characters long; a Date holds 5: a "
       "spreadsheet has probably made a date of it; keep the column as text (open the CSV with "
       "\"Format quoted field as text\", or set the column's type to Text) and save it as CSV "
       "again\n"
       "tallowaybook: f.csv:3:7: '9/10/2027' is 9 characters long; a grade holds 5: a "
       "spreadsheet has probably made a date of it; keep the column as text (open the CSV with "
       "\"Format quoted field as text\", or set the column's type to Text) and save it as CSV "
       "again\n"
       "tallowaybook: f.csv:4:6: '2027-01-02' is 10 characters long; a grade holds 5: a "
       "spreadsheet has probably made a date of it; keep the column as text (open the CSV with "
       "\"Format quoted field as text\", or set the column's type to Text) and save it as CSV "
       "again\n"
       "tallowaybook: f.csv:5:6: '123456' is 6 characters long; a grade holds 5\n"},
      {"Slot,Name,Page 1 Column 1\n7,ANN,\"84,5\"\n",
       "tallowaybook: f.csv:2:10: ',' cannot be typed in a grade; a decimal is written with a "
       "point: 84.5\n"},
      {"Slot,Name,Page 1 Column 1,Page 501 Column 1\nDate,,SEPT 1\n7,ANN,9a\n101,BO,1\n",
       "tallowaybook: f.csv:1:27: 'Page 501 Column 1' is not a column of an export: Page 1 Column "
       "1 to Page 500 Column 10, or an average\n"
       "tallowaybook: f.csv:2:7: 'SEPT 1' is 6 characters long; a Date holds 5\n"
       "tallowaybook: f.csv:3:8: 'a' cannot be typed in a grade\n"
       "tallowaybook: f.csv:4:1: '101' is not a slot (1 to 100), Date, Weight of grade or Mark "
       "Based on\n"},
      // A row with more fields than the heading, or so few that the Name is not there: an
      // unquoted comma must not cut "smith, jo" to SMITH. Fewer fields that hold the Name do.
      {"Name\n\"O'Brien, Pat\"\nsmith, jo\n",
       "tallowaybook: f.csv:3:7: 2 fields where the heading on line 1 has 1: a name that holds a "
       "comma goes between double quotes (\"Smith, Jo\")\n"},
      {"Id,Name,Room\n1,Ann,7B\n2\n3,Bo\n4,Lee,7B,\n",
       "tallowaybook: f.csv:3:2: 1 field where the heading on line 1 has 3: the Name is missing\n"
       "tallowaybook: f.csv:5:10: 4 fields where the heading on line 1 has 3: a name that holds a "
       "comma goes between double quotes (\"Smith, Jo\")\n"},
      {"\nSlot,Name,Page 1 Column 1\n1,Smith, Jo,80\n2,ANN\n",
       "tallowaybook: f.csv:3:13: 4 fields where the heading on line 2 has 3: a name that holds a "
       "comma goes between double quotes (\"Smith, Jo\")\n"},
      // Columns without a heading are passed over only while they hold nothing.
      {"Slot,Name,Page 1 Column 1,,\nDate,,09/01,, \n1,ANN,85,,x\n",
       "tallowaybook: f.csv:3:11: 'x' is in a column without a heading\n"},
      {"Slot,Name,\"Page\n1\x08\"\n",  // a message stays one line, with nothing for a terminal
       "tallowaybook: f.csv:1:11: 'Page\\n1\\x08' is not a column of an export: Page 1 Column 1 "
       "to Page 500 Column 10, or an average\n"},
      // A spreadsheet's CSV with semicolons: not one name a line of "1041;ADAMS, ANN;7B".
      {"\xEF\xBB\xBFId;Name;Room\r\n1041;Adams, Ann;7B\r\n",
       "tallowaybook: f.csv:1:1: the heading's columns are parted by semicolons: save the file "
       "as CSV with commas, or as one name a line\n"},
      {"", "tallowaybook: f.csv: there are no names in it\n"},
      {"\n\n  \n", "tallowaybook: f.csv: there are no names in it\n"},
      {"Id,Name\n", "tallowaybook: f.csv: there are no names in it\n"},
      {"Slot,Name,Total cumulative average\n7,,80.00\n",
       "tallowaybook: f.csv: there are no names and no grade columns in it\n"},
      {"\xFF\xFE\x41\x00",
       "tallowaybook: f.csv:1:1: the text is not UTF-8 (byte 0xFF): save "
       "the file as UTF-8\n"},
      {"ANN\n\"BO\n", "tallowaybook: f.csv:2:1: a quoted field is not closed\n"},
  };
  for (const Case& c : cases) {
    const CommandRun run = import(c.bytes);
    EXPECT_EQ(run.status, 1) << c.bytes;
    EXPECT_EQ(run.err, c.err) << c.bytes;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(folder(), std::vector<std::string>{"f.csv"}) << c.bytes;
  }
}

TEST_F(ImportTest, QuotesCommasAndLineEndsInsideQuotedFields) {
  // A school system's roster: the names in quotes with commas, a note over two lines.
  const std::string file =
      "Id,Name,Note\r\n"
      "1,\"Smith, Anna\",\"likes \"\"maths\"\"\r\nand art\"\r\n"
      "2,\"O'Brien, Seán\",\r\n";
  const CommandRun run = import(file);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(con::file_bytes("ABC.nam").substr(0, 36),
            padded("SMITH, ANNA", 18) + padded("O'BRIEN, SE\xA0N", 18));
  // The same lines with a quote inside the name: refused where it stands, on line 5.
  fs::remove_all("ABC.grd"), fs::remove_all("ABC.nam"), fs::remove_all("ABC.mrk");
  const CommandRun refused = import(file + "3,\"Say \"\"Hi\"\"\",\r\n");
  EXPECT_EQ(refused.err, "tallowaybook: f.csv:5:8: '\"' cannot be typed in a name\n");
  // A plain list, one name a line, keeps the commas as part of each name.
  const CommandRun plain = import("Smith, Anna\nLee,Bo, Jr\n");
  EXPECT_EQ(plain.status, 0) << plain.err;
  // The user is told, since a roster under a heading the program does not know reads so too.
  EXPECT_EQ(
      plain.err,
      "tallowaybook: f.csv: no heading names a column of names (such as Name), so each line is "
      "one name, "
      "commas and all\n");
  EXPECT_EQ(con::file_bytes("ABC.nam").substr(0, 36),
            padded("SMITH, ANNA", 18) + padded("LEE,BO, JR", 18));
}

// A spreadsheet keeps the columns a value was typed into and taken out of again: the export
// comes back with empty columns without a heading, which hold nothing and are passed over.
TEST_F(ImportTest, EmptyColumnsWithoutAHeadingArePassedOver) {
  const CommandRun run = import(
      "Slot,Name,Page 1 Column 1,Total cumulative average,,\r\nDate,,09/01,,,\r\n"
      "1,ANN,85,85.00,,\r\n,,,,,\r\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run_tallowaybook({"export", "abc"}, con::system_file_system()).out,
            "\"Slot\",\"Name\",\"Page 1 Column 1\",\"Total cumulative average\"\r\n"
            "\"Date\",,\"09/01\",\r\n\"Weight of grade\",,,\r\n\"Mark Based on\",,,\r\n"
            "1,\"ANN\",85,\r\n");
}

// The headings of the layout are read in any letter case, the grade columns' as the others.
TEST_F(ImportTest, TheLayoutsHeadingsInAnyLetterCase) {
  const CommandRun run = import("slot,NAME,page 2 COLUMN 3\ndate,,09/01\n1,ann,85\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "class ABC created: 1 name, 1 grade column on 2 pages\n");
  EXPECT_EQ(run_tallowaybook({"export", "abc"}, con::system_file_system()).out,
            "\"Slot\",\"Name\",\"Page 2 Column 3\",\"Total cumulative average\"\r\n"
            "\"Date\",,\"09/01\",\r\n\"Weight of grade\",,,\r\n\"Mark Based on\",,,\r\n"
            "1,\"ANN\",85,\r\n");
}

TEST_F(ImportTest, AnExistingClassIsRefusedAndAnOpenOneIsNotWritten) {
  ClassFixture("ABC").name(1, "LEE").write();
  const std::string names = con::file_bytes("ABC.nam");
  const CommandRun exists = import("ANN\n");
  EXPECT_EQ(exists.err,
            "tallowaybook: class ABC is in this folder already (ABC.grd): --merge adds new names "
            "to it\n");
  const WindowHold window("ABC");
  ASSERT_EQ(window.outcome, con::FileLock::Outcome::kLocked);
  const CommandRun open = import("ANN\n", {"--merge"});
  EXPECT_EQ(open.status, 1);
  EXPECT_EQ(open.err,
            "tallowaybook: class ABC is open in a tallowaybook window: leave it there first\n");
  EXPECT_EQ(con::file_bytes("ABC.nam"), names);
  const CommandRun missing =
      run_tallowaybook({"import", "NEW", "f.csv", "--merge"}, con::system_file_system());
  EXPECT_EQ(missing.err, "tallowaybook: there is no class NEW here\n");
}

// What a command cut short by earlier versions left, an empty names file where the lock was
// taken, blocks nothing: the class is created; a names file that holds names is named.
TEST_F(ImportTest, AnEmptyNamesFileLeftBehindBlocksNothing) {
  con::put_file("NEW.nam", "");
  const CommandRun made = import("ANN\n", {}, "NEW");
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(con::file_bytes("NEW.nam").substr(0, 3), "ANN");
  con::put_file("OLD.mrk", std::string(525, ' '));
  const CommandRun refused = import("ANN\n", {}, "OLD");
  EXPECT_EQ(refused.err,
            "tallowaybook: class OLD is in this folder already (OLD.mrk): --merge adds new names "
            "to it\n");
  const CommandRun merged = import("ANN\n", {"--merge"}, "OLD");
  EXPECT_EQ(merged.err, "tallowaybook: class OLD: its header file OLD.grd is missing\n");
}

TEST_F(ImportTest, MergeFillsOnlyEmptySlotsWithNewNames) {
  // Slot 3 has a grade and no name, slot 4 a name blanked on the sheet: 3 is not empty.
  ClassFixture c("ABC", 2, 2);
  c.name(1, "LEE").name(2, "ADAMS").name(5, "KIM").column(2, 1, "09/01", "1", "QUIZ");
  c.grade(2, 1, 3, "80").grade(2, 1, 1, "90");
  c.write();
  const std::string header = con::file_bytes("ABC.grd"), marks = con::file_bytes("ABC.mrk");
  const CommandRun run = import("Name\nkim\nNew One\nLee\nnew two\nNEW ONE\n", {"--merge"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "class ABC: 2 names added, in slots 4, 6\n");
  const std::string names = con::file_bytes("ABC.nam");
  EXPECT_EQ(names.substr(0, 6 * 18), padded("LEE", 18) + padded("ADAMS", 18) + padded("", 18) +
                                         padded("NEW ONE", 18) + padded("KIM", 18) +
                                         padded("NEW TWO", 18));
  EXPECT_EQ(con::file_bytes("ABC.grd"), header);
  EXPECT_EQ(con::file_bytes("ABC.mrk"), marks);

  // No room: 94 empty slots are left, and nothing is written.
  const CommandRun full = import(roster(95), {"--merge"});
  EXPECT_EQ(full.err,
            "tallowaybook: class ABC has 94 empty slots for 95 new names; nothing was written\n");
  EXPECT_EQ(con::file_bytes("ABC.nam"), names);
  const CommandRun none = import("LEE\n", {"--merge"});
  EXPECT_EQ(none.out, "class ABC: no new names; nothing was changed\n");
  const CommandRun grades = import("Slot,Name,Page 1 Column 1\n1,ZED,80\n", {"--merge"});
  EXPECT_EQ(grades.err,
            "tallowaybook: f.csv holds grade columns; --merge adds names only (import it as a "
            "new class to keep its grades)\n");
  EXPECT_EQ(con::file_bytes("ABC.nam"), names);
}

TEST_F(ImportTest, AFullDiskLeavesNoClassBehind) {
  con::FaultFileSystem disk;
  con::put_file("f.csv", roster(30));
  disk.set_free_bytes(3000);  // room for the names, not for the marks as well
  const CommandRun run = run_tallowaybook({"import", "ABC", "f.csv"}, disk);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tallowaybook: class ABC: No space left on device; nothing was written\n");
  EXPECT_EQ(folder(), (std::vector<std::string>{".ABC.files.lock", ".ABC.lock", "f.csv"}))
      << "the lock files stay; they block nothing";
}

}  // namespace
}  // namespace gb::testing
