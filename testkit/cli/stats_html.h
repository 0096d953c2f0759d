// kestro stats --html: the statistics of a score batch as a page to look at and to print:
// a histogram of the scores over the letter-grade bands of the ranges, the mean and the
// median marked on it, the Z scores as a strip, and the text report's tables with the same
// digits.
#pragma once

#include <string>
#include <string_view>

#include "testkit/model/batch.h"
#include "testkit/model/grade_ranges.h"

namespace kestro {

// The page of a batch of at least two different scores graded by `ranges`; `source` names
// where the scores came from (a file name) in its heading.
std::string stats_html(const GradeRanges& ranges, const ScoreTally& tally, std::string_view source);

}  // namespace kestro
