// kestro stats: the TEST STATISTICS, SCORE DISTRIBUTION, SCORE RANKING and STANDARD (Z) SCORES
// of a file of scores, computed by the screens' code for a batch of any size.
#pragma once

#include <ostream>
#include <string>

#include "console/cli.h"
#include "console/file_system.h"
#include "testkit/cli/report.h"
#include "testkit/model/batch.h"
#include "testkit/model/grade_ranges.h"

namespace kestro {

// Runs `kestro stats FILE [--ranges FILE] [--csv | --html OUT]` (`line` holds FILE as its
// one operand): the report on `out`, or with --html the page of stats_html.h into OUT ("-"
// for `out`); on `err` a note when the grade ranges are missing or incomplete (they
// are then 0, as the screens have them). Raises con::UsageError for a missing or extra FILE,
// con::UserError for a file refused or a batch without two different scores.
con::ExitStatus run_stats(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                          con::FileSystem& fs);

// The report of a batch of at least two different scores with the grade ranges `ranges`:
// aligned plain text, or with `csv` three CSV tables (statistics, distribution, ranking and
// Z scores) separated by an empty line.
std::string stats_report(const GradeRanges& ranges, const ScoreTally& tally, bool csv);

// The report's three tables, as the text, the CSV and the page show them: the test
// statistics; the distribution by letter grade; every score from 100 down to 0 with its rank
// and students (a rank only for a score obtained) and its z (none for 0, as on the screen),
// `clipped` telling whether a z was clipped (marked "+" but in `csv`, which has a column).
Table statistics_table(const ScoreTally& tally, const ScoreStatistics& st);
Table distribution_table(const GradeRanges& ranges, const ScoreTally& tally);
Table ranking_table(const ScoreTally& tally, const ScoreStatistics& st, bool csv, bool& clipped);

}  // namespace kestro
