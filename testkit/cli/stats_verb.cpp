/*
 * Runs the stats command: it reads the grade ranges, tallies the scores by them, and reports the
 * batch as text, CSV or an HTML page. The three table functions hold the content of the report;
 * stats_report joins them for text and CSV, and stats_html puts them in its page. run_stats checks
 * the usage first and refuses bad files and batches by raising errors before any of the report is
 * written. A named ranges file must be complete, whereas RANGE.DAT may be missing or short at the
 * price of a note.
 */
#include "testkit/cli/stats_verb.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <limits>
#include <string>
#include <vector>

#include "console/cli_input.h"
#include "console/file_io.h"
#include "console/files.h"
#include "testkit/cli/report.h"
#include "testkit/cli/score_file.h"
#include "testkit/cli/stats_html.h"
#include "testkit/ranges/grade_ranges.h"

namespace kestro {

using std::to_string;

Table statistics_table(const ScoreTally& tally, const ScoreStatistics& st) {
  Table table({{"Statistic", Align::kLeft}, {"Value", Align::kLeft}});
  table.add_row({"Scores", to_string(tally.score_count)});
  table.add_row({"Lowest score", to_string(tally.lowest_score)});
  table.add_row({"Highest score", to_string(tally.highest_score)});
  table.add_row({"Midrange", free_form(st.midrange)});
  table.add_row({"Median", to_string(st.median)});
  table.add_row({"Mean", fixed(st.mean, 2)});
  table.add_row({"Standard deviation", fixed(st.standard_deviation, 2)});
  // An empty list means the batch has no mode. The table then ends with "none", since a number of
  // scorers or a skewness index would have no mode to refer to. Several modes share one cell,
  // parted by spaces, as in "70 80".
  const std::vector<int> modes = mode_scores(tally, st.mode_frequency);
  std::string mode_list;
  for (int score : modes) mode_list += (mode_list.empty() ? "" : " ") + to_string(score);
  table.add_row({"Modes", modes.empty() ? "none" : mode_list});
  if (modes.empty()) return table;
  table.add_row({"Scorers at each mode", to_string(st.mode_frequency)});
  // The screen shows the skewness index with a single mode only.
  if (modes.size() == 1) table.add_row({"Skewness index", fixed(st.skewness_index, 2)});
  return table;
}

Table distribution_table(const GradeRanges& ranges, const ScoreTally& tally) {
  Table table({{"Grade", Align::kLeft}, {"High"}, {"Low"}, {"Number"}, {"Percent"}});
  const LetterShares shares = letter_shares(tally);
  for (int letter = 0; letter < kLetterCount; ++letter) {
    const LetterRange range = letter_range(ranges, static_cast<Letter>(letter));
    table.add_row({std::string(1, range.name), to_string(range.high), to_string(range.low),
                   to_string(tally.letter_counts[letter]), fixed(shares.percentages[letter], 1)});
  }
  // The total percentage comes from letter_shares, like those of the rows, and is not written as a
  // fixed 100.
  table.add_row({"Total", "", "", to_string(tally.score_count), fixed(shares.total, 1)});
  return table;
}

Table ranking_table(const ScoreTally& tally, const ScoreStatistics& st, bool csv, bool& clipped) {
  std::vector<Column> columns{{"Score"}, {"Rank"}, {"Students"}, {"Z"}};
  if (csv) columns.push_back({"Z clipped"});
  Table table(std::move(columns));
  // A rank of 0 stands for a score nobody obtained and leaves the cell empty.
  const std::array<int, kHighestScore + 1> ranks = score_ranks(tally);
  // Cleared here whatever the caller passed in, then set by the first clipped z and kept set for
  // the rest of the rows.
  clipped = false;
  for (int score = kHighestScore; score >= 0; --score) {
    const int64_t students = tally.score_frequency[score];
    std::vector<std::string> row{to_string(score), ranks[score] > 0 ? to_string(ranks[score]) : "",
                                 students > 0 || csv ? to_string(students) : "-"};
    // The row of 0 stops after its students. The table fills up the short row, so in CSV it reads
    // "0,2,1,," when 0 has rank 2 and one student.
    if (score > 0) {
      bool below = false;
      const float z = z_score(st, score, below);
      // The text puts the mark on the figure, while CSV keeps the cell a plain number and uses its
      // extra column. A z of -34.2 reads "-9.99+" in the text, and "-9.99" with "yes" beside it in
      // CSV.
      row.push_back(fixed(z, 2) + (below && !csv ? "+" : ""));
      if (csv) row.push_back(below ? "yes" : "");
      clipped = clipped || below;
    }
    table.add_row(std::move(row));
  }
  return table;
}

namespace {

// Refuses a file of grade ranges that is no regular file or that the system cannot read,
// with the reason: the screens read the ranges skipping what they cannot read, and a
// failure there must not pass for ranges of 0.
void refuse_unreadable(con::FileSystem& fs, const std::string& file) {
  struct stat st;
  if (fs.stat(file, &st) != 0) throw con::UserError(con::file_problem(file, errno));
  if (S_ISDIR(st.st_mode)) throw con::UserError(con::file_problem(file, EISDIR));
  // The kind of file is checked before it is opened, because opening a FIFO for reading can wait
  // for a writer that never comes.
  if (!S_ISREG(st.st_mode)) {
    throw con::UserError(con::not_a_regular_file(file, st.st_mode, "a file of grade ranges"));
  }
  con::InputFile input(fs, file);
  // Reads to the end and discards the text, so that a read error anywhere in the file comes out
  // here, before read_range_file takes the limits from it.
  input.stream().ignore(std::numeric_limits<std::streamsize>::max());
}

// The grade ranges from --ranges FILE, or from RANGE.DAT here with a note when that is
// missing or short (the screens then count with zeros too).
GradeRanges read_ranges(const con::CommandLine& line, std::ostream& err, con::FileSystem& fs) {
  con::Files files(fs, con::FileAccess::kReadOnly);
  GradeRanges ranges;
  if (line.has("ranges")) {
    const std::string file = line.value_or("ranges", "");
    refuse_unreadable(fs, file);
    // read_range_file tells how many limits it found. A file named with --ranges must hold all
    // eight; a short one is refused, not filled up with zeros.
    if (read_range_file(files, file, ranges) < 8) {
      throw con::UserError(file +
                           ": not a file of grade ranges (8 whole numbers, as RANGE.DAT "
                           "holds them)");
    }
    return ranges;
  }
  const std::string here = con::resolve_file_name(fs, kRangeFile);
  // refuse_unreadable refuses a missing file too, so it is called only when RANGE.DAT exists: its
  // absence earns a note, but one that is there and cannot be read stops the command.
  if (con::exists(fs, here)) refuse_unreadable(fs, here);
  const int read = read_range_file(files, kRangeFile, ranges);
  if (read == 0) {
    con::report_error(err, "kestro",
                      "no RANGE.DAT here: the grade ranges are all 0, so every score counts as "
                      "A (--ranges FILE reads them from FILE)");
  } else if (read < 8) {
    con::report_error(
        err, "kestro",
        "RANGE.DAT holds " + to_string(read) + " of the 8 grade-range limits; the others are 0");
  }
  return ranges;
}

}  // namespace

std::string stats_report(const GradeRanges& ranges, const ScoreTally& tally, bool csv) {
  const ScoreStatistics st = describe_scores(tally);
  bool clipped = false;
  const Table statistics = statistics_table(tally, st);
  const Table distribution = distribution_table(ranges, tally);
  // This call sets clipped, so the table must be built before the footnote is decided on.
  const Table ranking = ranking_table(tally, st, csv, clipped);
  // Each CSV table ends its own last line, so one more line end makes the empty line between
  // tables. The footnote is left out because the ranking has its Z clipped column.
  if (csv) return statistics.csv() + "\r\n" + distribution.csv() + "\r\n" + ranking.csv();
  // With false the text leaves out the heads Statistic and Value; the CSV form keeps them.
  std::string out = "TEST STATISTICS\n" + statistics.text(false);
  out += "\nSCORE DISTRIBUTION\n" + distribution.text();
  out += "\nSCORE RANKING AND STANDARD (Z) SCORES\n" + ranking.text();
  if (clipped) out += "+ a z below -9.99, shown as -9.99\n";
  return out;
}

con::ExitStatus run_stats(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                          con::FileSystem& fs) {
  if (line.operands.size() != 1) throw con::UsageError("stats takes one FILE of scores");
  con::one_report_format(line, {"csv", "html"});
  // The ranges must be known before the scores are read, since read_score_file counts each score
  // with its letter as it goes.
  const GradeRanges ranges = read_ranges(line, err, fs);
  con::InputFile input(fs, line.operands[0]);
  const ScoreTally tally = read_score_file(input.stream(), input.name(), ranges);
  if (tally.score_count == 0) throw con::UserError(input.name() + ": no scores");
  // With a single value throughout, the standard deviation would be 0 and a z would divide by it.
  // A file of just one score is refused here as well.
  if (all_scores_same(tally)) {
    throw con::UserError(input.name() + ": all the scores are " + to_string(tally.lowest_score) +
                         ": the statistics need at least two different scores");
  }
  if (line.has("html")) {
    // The page is complete before write_output is called, so a failure while building it leaves
    // the target untouched.
    con::write_output(fs, out, line.value_or("html", ""), stats_html(ranges, tally, input.name()));
    return con::ExitStatus::kOk;
  }
  out << stats_report(ranges, tally, line.has("csv"));
  // Part of the report may still sit in the stream's buffer, so an error such as a full disk may
  // show only at the flush. Testing the stream before it could report success for a report that
  // was cut short.
  out.flush();
  if (!out) throw con::UserError("the report could not be written");
  return con::ExitStatus::kOk;
}

}  // namespace kestro
