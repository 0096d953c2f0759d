// tallowaybook's command line as the built program runs it: the export read by real
// consumers of CSV (Python's csv module, the sqlite3 shell's CSV import, LibreOffice Calc and
// Gnumeric), and an import that keeps off a class open in a tallowaybook window.
#include <gtest/gtest.h>

#include "console/temp_dir_testing.h"
#include "gradebook/class_fixture_testing.h"
#include "gradebook/cli/cli_testing.h"
#include "tests/e2e/gradebook_session.h"

namespace e2e {
namespace {

class CliE2eTest : public ::testing::Test {
 protected:
  CliE2eTest() {
    gb::testing::fixture_class().write();
    const ProgramRun exported =
        run_without_terminal({TK_TALLOWAYBOOK, "export", "GRADE7", "-o", "out.csv"});
    EXPECT_EQ(exported.status, 0) << exported.err;
  }
  con::TempDir dir;
};

TEST_F(CliE2eTest, PythonsCsvModuleReadsTheExport) {
  const ProgramRun python =
      run_without_terminal({"python3", "-c",
                            "import csv, sys\n"
                            "rows = list(csv.reader(open(sys.argv[1], newline='', "
                            "encoding='utf-8')))\n"
                            "print(len(rows), sorted({len(r) for r in rows}))\n"
                            "print(rows[4][1], rows[6][1], rows[10][1], rows[1][2], rows[5][2])\n"
                            "print(rows[0][6], float(rows[4][6]) + float(rows[4][7]))\n",
                            "out.csv"});
  ASSERT_EQ(python.status, 0) << python.err;
  EXPECT_EQ(python.out,
            "13 [10]\nADAMS, ANN MÜLLER ÉMILE 09/01 9/10\nTotal cumulative average 164.75\n");
}

TEST_F(CliE2eTest, TheSqlite3ShellImportsTheExport) {
  const ProgramRun sqlite = run_without_terminal(
      {"sqlite3", ":memory:", ".import --csv out.csv class", "select count(*) from class;",
       "select count(*) from pragma_table_info('class');",
       "select Name, \"Page 1 Column 1\" from class where Slot = '5';",
       "select \"Page 3 Column 10\" from class where Name = 'ÉMILE';",
       "select \"Page 1 Column 3\" from class where Slot = 'Weight of grade';",
       "select sum(\"Total cumulative average\") from class where \"TEST average\" <> '';"});
  ASSERT_EQ(sqlite.status, 0) << sqlite.err;
  // The heading record names the columns; the three column-header records and nine slots
  // are the rows.
  EXPECT_EQ(sqlite.out, "12\n10\nMÜLLER|92.5\n95\n3\n168.25\n");
  EXPECT_EQ(sqlite.err, "");
}

// The spreadsheets teachers open the export in, from Debian: LibreOffice Calc, told to format
// quoted fields as text, keeps the Dates and grades it would make dates or numbers of (09/01,
// 9/10, 1/2, 07) and the name =1+2 as typed; Gnumeric runs =1+2 as a formula unless
// --spreadsheet-safe guarded it.
TEST(Spreadsheets, KeepTheTextOfAnExportAsTyped) {
  con::TempDir dir;
  gb::testing::ClassFixture c("ABC");
  c.name(1, "ADAMS, ANN").name(2, "=1+2").name(3, "-BROWN");
  c.column(1, 1, "09/01", "1", "QUIZ").grade(1, 1, 1, "85").grade(1, 1, 2, "9/10");
  c.grade(1, 1, 3, "1/2").column(1, 2, "09/08", "3", "TEST").grade(1, 2, 1, "07");
  c.write();
  for (const char* file : {"plain.csv", "safe.csv"}) {
    std::vector<std::string> args{TK_TALLOWAYBOOK, "export", "ABC", "-o", file};
    if (std::string(file) == "safe.csv") args.push_back("--spreadsheet-safe");
    const ProgramRun exported = run_without_terminal(args);
    ASSERT_EQ(exported.status, 0) << exported.err;
  }
  // LibreOffice: the CSV import with "Format quoted field as text", saved as CSV again.
  const ProgramRun calc = run_without_terminal(
      {"soffice", "-env:UserInstallation=file://" + dir.file("profile"), "--headless",
       "--infilter=CSV:44,34,76,1,,1033,true,true", "--convert-to",
       "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", dir.file("calc"), "plain.csv"});
  ASSERT_EQ(calc.status, 0) << calc.out << calc.err;
  const std::string saved = con::file_bytes(dir.file("calc/plain.csv"));
  for (const char* row : {"\"Date\",,\"09/01\",\"09/08\",,,", "1,\"ADAMS, ANN\",85,\"07\",",
                          "2,\"=1+2\",\"9/10\",,", "3,\"-BROWN\",\"1/2\",,"}) {
    EXPECT_NE(saved.find(row), std::string::npos) << row << "\n" << saved;
  }
  // Gnumeric: the name =1+2 read as a formula (3), unless guarded.
  for (const auto& [file, name] : {std::pair{"plain", "3"}, std::pair{"safe", "=1+2"}}) {
    const std::string in = std::string(file) + ".csv", out = std::string(file) + ".gnumeric.csv";
    const ProgramRun gnumeric =
        run_without_terminal({"ssconvert", "--import-type=Gnumeric_stf:stf_csvtab", in, out});
    ASSERT_EQ(gnumeric.status, 0) << gnumeric.err;
    EXPECT_NE(con::file_bytes(out).find("\n2," + std::string(name) + ","), std::string::npos)
        << file << "\n"
        << con::file_bytes(out);
  }
}

TEST_F(CliE2eTest, AnImportLeavesAClassOpenInAWindowAlone) {
  con::put_file("roster.csv", "Name\nNEW ONE\n");
  const std::string names = con::file_bytes("GRADE7.nam");
  GradebookWindow window(dir.path());
  window.open_class("grade7");
  const std::vector<std::string> merge = {TK_TALLOWAYBOOK, "import", "GRADE7", "roster.csv",
                                          "--merge"};
  const ProgramRun refused = run_without_terminal(merge);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "tallowaybook: class GRADE7 is open in a tallowaybook window: leave it there first\n");
  EXPECT_EQ(con::file_bytes("GRADE7.nam"), names);
  window.exit_program();
  const ProgramRun merged = run_without_terminal(merge);
  EXPECT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.out, "class GRADE7: 1 name added, in slot 3\n");
}

}  // namespace
}  // namespace e2e
