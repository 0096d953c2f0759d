/*
 * Checks the reading of a verb's input from the opened file down to the report of its refused
 * lines. The cases go from opening and reading a file, over one CSV record and the comparison of
 * single fields, to the gathering and quoting of messages. Expected messages are written out in
 * full, since their wording, position and line breaks are what the user sees.
 */
#include "console/cli_input.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>

#include "console/cli.h"
#include "console/error_of_testing.h"
#include "console/file_system_testing.h"
#include "console/temp_dir_testing.h"

namespace con {
namespace {

TEST(InputFile, OpensAFileOrSaysWhyNot) {
  TempDir dir;
  put_file("scores.csv", "70\n");
  FileSystem& disk = system_file_system();
  InputFile file(disk, "scores.csv");
  std::string line;
  std::getline(file.stream(), line);
  EXPECT_EQ(line, "70");
  EXPECT_EQ(file.name(), "scores.csv");
  EXPECT_EQ(InputFile(disk, "-").name(), "standard input");
  EXPECT_EQ(message_of([&] { InputFile(disk, "missing.csv"); }),
            "missing.csv: No such file or directory");
  EXPECT_EQ(message_of([&] { InputFile folder(disk, dir.path()); }),
            dir.path() + ": Is a directory");
}

// The input is read on the file system it is given: a failure there, at the open or at any
// read, is the file's name and the system's reason, never a quiet end of the input that a
// verb would take for the whole file.
TEST(InputFile, AFailureOfTheFileSystemIsRaisedWithTheReason) {
  TempDir dir;
  std::string lines;
  for (int i = 0; i < 40000; ++i) lines += "70\n";  // two blocks of reading
  put_file("scores.csv", lines);
  // `pass` is the number of reads let through before the failure. With 0 the first read fails;
  // with 1 the first block arrives and the failure comes in the middle of the file, where it could
  // be mistaken for its end.
  const struct {
    FaultFileSystem::Call call;
    int err;
    int pass;
    const char* message;
  } cases[] = {
      {FaultFileSystem::Call::kOpen, EACCES, 0, "scores.csv: Permission denied"},
      {FaultFileSystem::Call::kRead, EIO, 0, "scores.csv: Input/output error"},
      {FaultFileSystem::Call::kRead, EIO, 1, "scores.csv: Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message + std::string(" after ") + std::to_string(c.pass) + " reads");
    FaultFileSystem disk;
    disk.fail(c.call, c.err, "scores.csv", c.pass);
    long read = 0;
    EXPECT_EQ(message_of([&] {
                InputFile file(disk, "scores.csv");
                for (std::string line; std::getline(file.stream(), line);) ++read;
              }),
              c.message);
    // The lines counted before the failure must be fewer than were written, which shows that the
    // error came during the reading and not after the whole file had been delivered.
    EXPECT_LT(read, 40000);
  }
}

TEST(CsvRecords, BadInputNamesTheFileLineAndColumn) {
  std::istringstream in("a,b\nc\"d\n");
  CsvReader reader(in);
  std::vector<std::string> fields;
  EXPECT_TRUE(next_csv_record(reader, "f.csv", fields));
  EXPECT_EQ(message_of([&] { next_csv_record(reader, "f.csv", fields); }),
            "f.csv:2:2: a quote inside a field that does not begin with one");
  EXPECT_EQ(located("f.csv", 3, 7, "why"), "f.csv:3:7: why");
}

TEST(Fields, BlanksAroundAValueAndTheLetterCaseOfAWordDoNotCount) {
  EXPECT_EQ(trim_blanks("  85 "), "85");
  EXPECT_EQ(trim_blanks("   "), "");
  EXPECT_TRUE(is_blank_record({"", "  ", " "}));
  EXPECT_FALSE(is_blank_record({"", " x"}));
  // Only spaces are trimmed: "\tScore" keeps its tab and so is another word. A blank inside the
  // word counts too, and so does a letter more or less.
  const struct {
    std::string_view field;
    bool same;
  } cases[] = {{"Score", true},   {" sCORE  ", true}, {"Scores", false}, {"Scor", false},
               {"S core", false}, {"", false},        {"\tScore", false}};
  for (const auto& c : cases) EXPECT_EQ(same_word(c.field, "score"), c.same) << c.field;
}

TEST(Refusals, ReportsTheFirstTenAndCountsTheRest) {
  Refusals none;
  EXPECT_NO_THROW(none.raise_if_any());
  Refusals some, more;
  for (int i = 1; i <= 8; ++i) some.add("f:" + std::to_string(i) + ": bad");
  for (int i = 9; i <= 13; ++i) more.add("f:" + std::to_string(i) + ": bad");
  some.add_all(more);
  const std::string report = message_of([&] { some.raise_if_any(); });
  EXPECT_EQ(report.substr(0, report.find('\n')), "f:1: bad");
  EXPECT_NE(report.find("\nf:10: bad\n"), std::string::npos);
  EXPECT_EQ(report.find("f:11"), std::string::npos);
  EXPECT_EQ(report.substr(report.rfind('\n') + 1), "... and 3 more lines refused");
}

TEST(QuotedInput, AMessageQuotesATextOnOneLineWithNothingForTheTerminal) {
  // The C1 case is written as two literals because "\x9B1" would be read as one longer hex escape.
  // The last case has 41 characters in 43 bytes: the cut after 40 counts characters, so it keeps
  // the first É whole.
  const struct {
    std::string text, quoted;
  } cases[] = {
      {"SEPT 1", "'SEPT 1'"},
      {"", "''"},
      {"Smi\nth\r\t\x08\x1B[2J\x7F", "'Smi\\nth\\r\\t\\x08\\x1B[2J\\x7F'"},
      {"\xC2\x9B"
       "1m \xC3\x89MILE",
       "'\\u009B1m \xC3\x89MILE'"},  // a C1 control, and É
      {std::string(40, 'a'), "'" + std::string(40, 'a') + "'"},
      {std::string(39, 'a') + "\xC3\x89\xC3\x89", "'" + std::string(39, 'a') + "\xC3\x89...'"},
  };
  for (const auto& c : cases) EXPECT_EQ(quoted_input(c.text), c.quoted) << c.text;
}

}  // namespace
}  // namespace con
