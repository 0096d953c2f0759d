#include "console/cli_input.h"

#include <gtest/gtest.h>

#include <sstream>

#include "console/cli.h"
#include "console/error_of_testing.h"
#include "console/temp_dir_testing.h"

namespace con {
namespace {

TEST(InputFile, OpensAFileOrSaysWhyNot) {
  TempDir dir;
  put_file("scores.csv", "70\n");
  InputFile file("scores.csv");
  std::string line;
  std::getline(file.stream(), line);
  EXPECT_EQ(line, "70");
  EXPECT_EQ(file.name(), "scores.csv");
  EXPECT_EQ(InputFile("-").name(), "standard input");
  EXPECT_EQ(message_of([] { InputFile("missing.csv"); }), "missing.csv: No such file or directory");
  EXPECT_EQ(message_of([&] { InputFile folder(dir.path()); }), dir.path() + ": Is a directory");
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
