// kestro items: the item analysis of a whole response sheet. Difficulty, corrected difficulty
// and discriminability come from the item-analysis screens' formulas, roundings and
// boundaries; the point-biserial, KR-20, SEM and distractor table are the sheet's own.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "console/cli.h"
#include "console/file_system.h"
#include "testkit/cli/report.h"
#include "testkit/cli/response_sheet.h"
#include "testkit/model/sheet_analysis.h"

namespace kestro {

// The group percentage when none is given: the item-analysis screens' second choice, 27 %.
inline constexpr int kDefaultGroupPercentage = 27;

// Runs `kestro items FILE [--key KEY] [--group PERCENT] [--choices N] [--csv | --html OUT]`
// (`line` holds FILE as its one operand): the report on `out`, or with --html the page of
// items_html.h into OUT ("-" for `out`). Raises con::UsageError for a missing or
// extra FILE or a bad option value, con::UserError for a sheet refused.
con::ExitStatus run_items(const con::CommandLine& line, std::ostream& out, con::FileSystem& fs);

// The report of an analysed sheet with groups of `group_percentage`: the test's figures, one
// row per item, the distractor table (not for a scored sheet) and notes on the values left
// as "-"; aligned plain text, or with `csv` CSV tables separated by an empty line.
std::string items_report(const ResponseSheet& sheet, const SheetAnalysis& analysis,
                         int group_percentage, bool csv);

// The parts of the report, as the text, the CSV and the page show them: the test's figures;
// one row per item, the items in the order `order` (indices from 0); and the notes on the
// values left as "-".
Table test_table(const ResponseSheet& sheet, const SheetAnalysis& a, int group_percentage);
Table items_table(const ResponseSheet& sheet, const SheetAnalysis& a,
                  const std::vector<int>& order);
std::vector<std::string> notes(const ResponseSheet& sheet, const SheetAnalysis& a,
                               int group_percentage);

}  // namespace kestro
