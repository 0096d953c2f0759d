// kestro items --html: the item analysis of a response sheet as a page to look at and to
// print: the test's summary, a map of the items (difficulty across, discriminability up, each
// item a point coloured and shaped by its rating, the satisfactory range shaded), a small
// chart of the options chosen by the upper, middle and lower groups for each item, and the
// text report's item table with the items the ratings put up for review first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testkit/model/sheet_analysis.h"

namespace kestro {

// The page of an analysed sheet with groups of `group_percentage`; `source` names the file
// in its heading.
std::string items_html(const ResponseSheet& sheet, const SheetAnalysis& analysis,
                       int group_percentage, std::string_view source);

// The order of the items (indices from 0) in the page's table: first the items whose D says
// to reject them (0 or below), then those whose D is poor, each in item order, then the
// others; item order alone when the groups are empty (there is no D).
std::vector<int> review_order(const SheetAnalysis& analysis);

}  // namespace kestro
