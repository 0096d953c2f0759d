// kestro stats: the TEST STATISTICS, SCORE DISTRIBUTION, SCORE RANKING and STANDARD (Z) SCORES
// of a file of scores, computed by the screens' code for a batch of any size.
#pragma once

#include <ostream>
#include <string>

#include "console/cli.h"
#include "console/file_system.h"
#include "testkit/model/batch.h"
#include "testkit/model/grade_ranges.h"

namespace kestro {

// Runs `kestro stats FILE [--ranges FILE] [--csv]` (`line` holds FILE as its one operand):
// the report on `out`; on `err` a note when the grade ranges are missing or incomplete (they
// are then 0, as the screens have them). Raises con::UsageError for a missing or extra FILE,
// con::UserError for a file refused or a batch without two different scores.
con::ExitStatus run_stats(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                          con::FileSystem& fs);

// The report of a batch of at least two different scores with the grade ranges `ranges`:
// aligned plain text, or with `csv` three CSV tables (statistics, distribution, ranking and
// Z scores) separated by an empty line.
std::string stats_report(const GradeRanges& ranges, const ScoreTally& tally, bool csv);

}  // namespace kestro
