// kestro's verbs as the built program runs them: the statistics of `kestro stats` against the
// Statistics screens of the same batch in a real terminal, and every verb's exit status,
// output and messages.
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "console/cli_input.h"
#include "tests/e2e/kestro_session.h"

namespace e2e {
namespace {

// Runs `kestro ARGS` (a shell word list) in `dir`, without a terminal.
ProgramRun kestro_in(const std::string& dir, const std::string& args) {
  // exec puts kestro in the shell's place, so the status is its own. args stays unquoted so that
  // the shell splits it and carries out redirections such as "> /dev/full"; the directory and the
  // program stand in single quotes and so must not contain one.
  return run_without_terminal(
      {"/bin/sh", "-c", "cd '" + dir + "' && exec '" + std::string(TK_KESTRO) + "' " + args});
}

// Returns a string of its own, since the argument is often a temporary that a view would outlive.
std::string trim(const std::string& text) {
  return std::string(con::trim_blanks(text));
}

// The CSV tables of a --csv report, each as {first field -> the other fields}.
std::vector<std::map<std::string, std::vector<std::string>>> csv_tables(const std::string& csv) {
  // The first table exists before any line is read; each empty line then opens another.
  std::vector<std::map<std::string, std::vector<std::string>>> tables(1);
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    // getline leaves the carriage return of a CRLF ending in place, and with it the line between
    // two tables would not count as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      tables.emplace_back();
      continue;
    }
    std::vector<std::string> fields;
    // getline yields no cell after a final comma, so "7,x," would lose its empty last field. The
    // added comma keeps it, and the callers can index every column. Quotes are not interpreted: a
    // comma inside a cell would split it.
    std::istringstream cells(line + ",");
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    // The first field is the key, so of two rows that begin alike in one table the later replaces
    // the earlier.
    tables.back()[fields[0]] = std::vector<std::string>(fields.begin() + 1, fields.end());
  }
  return tables;
}

// The batch as a teacher types it and as a file holds it: halves, a zero, one mode (85).
const std::vector<std::string> kBatch{"84.5", "0",  "100",  "77", "85", "62",  "91",
                                      "58",   "70", "99.5", "85", "45", "33.3"};

// Gives one batch to the program twice, as a CSV file and as typed answers, and holds every screen
// against the report. Of the report's tables, the first has the statistics, the second the
// distribution and the third a row per score with its ranking and Z values.
TEST_F(KestroSession, StatsAgreesWithTheStatisticsScreensOnTheSameBatch) {
  std::string file = "Student,Score\r\n";
  for (size_t i = 0; i < kBatch.size(); ++i)
    file += "s" + std::to_string(i) + "," + kBatch[i] + "\r\n";
  con::put_file(dir.file("scores.csv"), file);
  const ProgramRun run = kestro_in(dir.path(), "stats --csv scores.csv");
  ASSERT_EQ(run.status, 0) << run.err;
  // An empty error output also shows that grade ranges were found, for without a RANGE.DAT kestro
  // says so there.
  EXPECT_EQ(run.err, "");
  auto tables = csv_tables(run.out);
  // Fatal when it fails, because everything below indexes these three tables.
  ASSERT_EQ(tables.size(), 3u) << run.out;
  // The labels looked up in st must be spelt as the report spells them: operator[] on a map adds
  // an empty row for an unknown one.
  auto& st = tables[0];

  session->send_keys({"s"});
  expect_row(4, "Grade for Test # 1 ?");
  // A score of 0 takes a further "y" after its Enter; without it the following scores would go to
  // the wrong question.
  for (const std::string& score : kBatch)
    session->send_text(score + "\r" + (score == "0" ? "y" : ""));
  session->send_text("F\r");
  expect_row(1, "TEST STATISTICS");
  expect_row(18, "There was 1 mode.");  // the last row of the screen, so the whole of it
  EXPECT_EQ(session->row(4),
            "Range of Scores    :  " + st["Lowest score"][0] + "  to  " + st["Highest score"][0]);
  // The labels are padded so that the colon stands at offset 19, as in the range row above; offset
  // 21 is past it, and trim removes the blanks left before the number.
  EXPECT_EQ(trim(session->row(6).substr(21)), st["Midrange"][0]);
  EXPECT_EQ(trim(session->row(8).substr(21)), st["Median"][0]);
  EXPECT_EQ(trim(session->row(10).substr(21)), st["Mean"][0]);
  EXPECT_EQ(trim(session->row(12).substr(21)), st["Standard deviation"][0]);
  EXPECT_EQ(session->row(14), "Mode               :  " + st["Modes"][0]);
  EXPECT_EQ(trim(session->row(16).substr(21)), st["Skewness index"][0]);
  EXPECT_EQ(session->row(18), "There was 1 mode.  There were " + st["Scorers at each mode"][0] +
                                  " scorers at the mode score.");

  session->send_keys({"Space"});
  expect_row(1, "SCORE DISTRIBUTION");
  expect_row(19, tables[1]["Total"][3]);  // the last row of the table, so the whole of it
  // The five letters stand on every second row, A on row 7 down to F on row 15.
  for (int letter = 0; letter < 5; ++letter) {
    const std::string row = session->row(7 + 2 * letter);
    // A report row such as "A,100,0,3,100.0" gives, after its letter, the top and bottom of the
    // range, the number of scores (index 2) and their percentage (index 3).
    const auto& grade = tables[1][std::string(1, "ABCDF"[letter])];
    EXPECT_EQ(trim(row.substr(50, 3)), grade[2]) << row;
    EXPECT_EQ(trim(row.substr(71)), grade[3]) << row;
  }
  EXPECT_EQ(trim(session->row(19).substr(71)), tables[1]["Total"][3]);

  // Both ranking pages, then the Z table: every cell against the report's row of its score.
  const std::regex rank_cell(R"(\s+(\d+)\s{3}([ \d]{3})\s{3}([ \d-]{3}) ║)");
  // A cell is a score, five characters of Z value and a plus sign or blank, closed by the frame's
  // bar; the bar keeps other numbers on the screen from matching.
  const std::regex z_cell(R"( +(\d+)  ([ \d.-]{5})([ +])║)");
  int ranked = 0;
  for (int page = 0; page < 2; ++page) {
    session->send_keys({"Space"});
    // The bottom edge of the frame is on row 23 of the first page and row 13 of the shorter second
    // one; seeing it there means that the page has been drawn.
    expect_row(page == 0 ? 23 : 13, "╚");
    for (const std::string& row : session->screen()) {
      // Several cells stand side by side on a row, so the search goes on along it; a default-made
      // iterator marks the end.
      for (std::sregex_iterator m(row.begin(), row.end(), rank_cell), end; m != end; ++m) {
        const auto& report = tables[2][(*m)[1]];
        EXPECT_EQ(trim((*m)[2]), report[0]) << row;
        // The screen shows a dash where the report has 0.
        EXPECT_EQ(trim((*m)[3]) == "-" ? "0" : trim((*m)[3]), report[1]) << row;
        ++ranked;
      }
    }
  }
  // One cell for each whole score from 0 to 100 makes 101. The count also keeps the loops from
  // passing because nothing matched.
  EXPECT_EQ(ranked, 101);
  session->send_keys({"Space"});
  expect_row(1, "STANDARD (Z) SCORES");
  // A large frame reaches the terminal in several reads: wait for the whole table.
  const auto z_cells = [&](const std::vector<std::string>& screen) {
    int n = 0;
    for (const std::string& row : screen)
      n += static_cast<int>(std::distance(std::sregex_iterator(row.begin(), row.end(), z_cell),
                                          std::sregex_iterator()));
    return n;
  };
  // Waits on the number of complete cells instead of one row, and prints the screen when the 100
  // never appear.
  EXPECT_TRUE(session->wait_for([&](const auto& screen) { return z_cells(screen) == 100; }))
      << session->dump();
  int zs = 0;
  for (const std::string& row : session->screen()) {
    for (std::sregex_iterator m(row.begin(), row.end(), z_cell), end; m != end; ++m) {
      const auto& report = tables[2][(*m)[1]];
      EXPECT_EQ(trim((*m)[2]), report[2]) << row;
      // The screen's plus sign is "yes" in the report, and its blank an empty cell, which
      // csv_tables keeps as a field.
      EXPECT_EQ((*m)[3] == "+" ? "yes" : "", report[3]) << row;
      ++zs;
    }
  }
  // Guards against a pattern that matches nothing, as the ranking count does.
  EXPECT_EQ(zs, 100);
  session->send_keys({"Space"});
  expect_main_menu();
  quit();
}

// Runs each command line as a process of its own in one directory of small input files. Status 2
// goes with a command line that is wrong in itself, status 1 with input that is refused or output
// that cannot be written.
TEST(KestroVerbs, ExitStatusesOutputAndMessages) {
  con::TempDir dir{con::TempDir::Cwd::kStay};
  con::put_file(dir.file("ok.txt"), "70\n80\n90\n");
  // Two bad lines in one file: both have to be reported in a single run, each with its line and
  // column.
  con::put_file(dir.file("bad.txt"), "70\nabc\n101\n");
  con::put_file(dir.file("same.txt"), "75\n75\n75\n");
  con::put_file(dir.file("empty.txt"), "");
  // The eight numbers run from high to low: 85 is the lowest A, and 84 to 75 is the range of B, as
  // the last checks of this test show.
  con::put_file(dir.file("R2.DAT"), "85,84,75,74,65,64,55,54\r\n");
  con::put_file(dir.file("junk.DAT"), "85,84\r\n");
  con::put_file(dir.file("sheet.csv"),
                "Student,Q1,Q2\r\nKEY,A,B\r\ns1,A,B\r\ns2,B,B\r\ns3,A,C\r\n");
  con::put_file(dir.file("nokey.csv"), "s1,A,B\r\ns2,B,B\r\n");
  const std::string try_help = "Try 'kestro --help'.\n";
  struct Case {
    std::string args;
    int status;
    std::string out;  // the start of standard output
    std::string err;
  };
  // The stats cases that get as far as reading input name R2.DAT, because the directory has no
  // RANGE.DAT and the warning about that would otherwise join the expected messages. The last case
  // leaves it out to test that warning.
  const Case cases[] = {
      {"--version", 0, "kestro 3.3\n", ""},
      {"--help", 0, "Usage: kestro\n", ""},
      {"stats --help", 0, "Usage: kestro stats FILE [--ranges FILE] [--csv] [--html OUT]\n", ""},
      {"stats", 2, "", "kestro: stats takes one FILE of scores\n" + try_help},
      {"stats ok.txt more.txt", 2, "", "kestro: stats takes one FILE of scores\n" + try_help},
      {"stats ok.txt --bogus", 2, "", "kestro: unknown option '--bogus'\n" + try_help},
      {"--csv", 2, "",
       "kestro: '--csv' is an option of 'stats' and 'items': give the command first\n" + try_help},
      {"stats ok.txt --key A", 2, "",
       "kestro: the command 'stats' has no option '--key'; '--key' is an option of 'items'\n" +
           try_help},
      {"frob", 2, "", "kestro: unknown command 'frob'\n" + try_help},
      {"stats missing.txt --ranges R2.DAT", 1, "",
       "kestro: missing.txt: No such file or directory\n"},
      {"stats bad.txt --ranges R2.DAT", 1, "",
       "kestro: bad.txt:2:1: 'abc' is not a score: it must be a non-negative number\n"
       "kestro: bad.txt:3:1: '101' is not a score: 100 is the maximum score\n"},
      {"stats same.txt --ranges R2.DAT", 1, "",
       "kestro: same.txt: all the scores are 75: the statistics need at least two different "
       "scores\n"},
      {"stats empty.txt --ranges R2.DAT", 1, "", "kestro: empty.txt: no scores\n"},
      {"stats - --ranges R2.DAT", 1, "", "kestro: standard input: no scores\n"},
      {"stats ok.txt --ranges nosuch.DAT", 1, "",
       "kestro: nosuch.DAT: No such file or directory\n"},
      {"stats ok.txt --ranges .", 1, "", "kestro: .: Is a directory\n"},
      {"stats ok.txt --ranges junk.DAT", 1, "",
       "kestro: junk.DAT: not a file of grade ranges (8 whole numbers, as RANGE.DAT holds "
       "them)\n"},
      {"stats ok.txt --ranges R2.DAT > /dev/full", 1, "",
       "kestro: the report could not be written\n"},
      {"--help > /dev/full", 1, "", "kestro: standard output could not be written\n"},
      {"-- stats --ranges R2.DAT ok.txt", 0, "TEST STATISTICS\n", ""},
      {"items sheet.csv", 0, "ITEM ANALYSIS\nStudents            3\n", ""},
      {"items --csv --group=50 --key AB -- sheet.csv", 0,
       "Statistic,Value\r\nStudents,3\r\nItems,2\r\nAnswer key,--key (the KEY row on line 2 "
       "passed over)\r\nChoices,3\r\nGroup percentage,50\r\nGroup size,1\r\n",
       ""},
      {"items", 2, "", "kestro: items takes one FILE, the response sheet\n" + try_help},
      {"items sheet.csv --group 0", 2, "",
       "kestro: option '--group' wants a whole number from 1 to 50, not '0'\n" + try_help},
      {"items sheet.csv --choices 8", 2, "",
       "kestro: option '--choices' wants a whole number from 2 to 7, not '8'\n" + try_help},
      {"items sheet.csv --key AX", 2, "",
       "kestro: --key wants one answer A to G (or 1 to 7) per item, not 'X'\n" + try_help},
      {"items sheet.csv --ranges R2.DAT", 2, "",
       "kestro: the command 'items' has no option '--ranges'; '--ranges' is an option of "
       "'stats'\n" +
           try_help},
      {"items nokey.csv", 1, "",
       "kestro: nokey.csv: no answer key: add a row with the id KEY, or give --key (a sheet "
       "without a key holds 1 for right and 0 for wrong)\n"},
      // Without RANGE.DAT the ranges are 0, as on the screens: every score an A.
      {"stats ok.txt --csv", 0, "Statistic,Value\r\nScores,3\r\n",
       "kestro: no RANGE.DAT here: the grade ranges are all 0, so every score counts as A "
       "(--ranges FILE reads them from FILE)\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = kestro_in(dir.path(), c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << c.args;
    // Every output begins with the empty text, so a case that expects none needs this check as
    // well.
    if (c.out.empty()) {
      EXPECT_EQ(r.out, "") << c.args;
    }
    // Messages are compared whole, unlike the output, of which only the start is given.
    EXPECT_EQ(r.err, c.err) << c.args;
  }
  // With no ranges A reaches from 100 down to 0 and takes all 3 scores. The line ends on both
  // sides make this a match of the whole row.
  EXPECT_NE(kestro_in(dir.path(), "stats ok.txt --csv").out.find("\r\nA,100,0,3,100.0\r\n"),
            std::string::npos);
  // Of 70, 80 and 90 only 90 reaches 85 and only 80 lies from 75 to 84, so A and B each have one
  // score in three, 33.3 percent.
  const ProgramRun ranged = kestro_in(dir.path(), "stats ok.txt --ranges R2.DAT");
  EXPECT_NE(ranged.out.find("\nA       100   85       1     33.3\n"), std::string::npos)
      << ranged.out;
  EXPECT_NE(ranged.out.find("\nB        84   75       1     33.3\n"), std::string::npos);
}

}  // namespace
}  // namespace e2e
