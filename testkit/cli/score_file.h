// The scores of `kestro stats`: a file of one score a line, or CSV with a column named Score
// (its first record that is not blank then holds the column names) or of one column. Each
// score is checked and rounded as score entry does it and counted with its letter.
#pragma once

#include <istream>
#include <string_view>

#include "testkit/model/batch.h"
#include "testkit/model/grade_ranges.h"

namespace kestro {

// Reads every score of `in` (called `name` in messages) into a tally; blank lines are passed
// over. Raises con::UserError for input that is not CSV, for several columns without one
// named Score, or listing the refused lines ("name:line:column: why"): text that does not
// begin with a digit, a value above 100, an empty score, more than one value on a line of a
// file without a Score column, a row that ends before the Score column. Holds no more than
// the tally and one record, whatever the number of scores.
// Each score is counted with its letter by `ranges`.
ScoreTally read_score_file(std::istream& in, std::string_view name, const GradeRanges& ranges);

}  // namespace kestro
