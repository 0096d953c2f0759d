#include "testkit/cli/score_file.h"

#include <string>
#include <vector>

#include "console/cli.h"
#include "console/cli_input.h"
#include "console/csv.h"
#include "console/numbers.h"
#include "testkit/cli/report.h"
#include "testkit/statistics/score_entry.h"

namespace kestro {

namespace {

// The column of the scores, from the first record that is not blank (on line `line`);
// `heads` tells whether that record names the columns (and so holds no score).
size_t score_column(const std::vector<std::string>& first, std::string_view name, long line,
                    bool& heads) {
  for (size_t i = 0; i < first.size(); ++i) {
    if (con::same_word(first[i], "Score")) {
      heads = true;
      return i;
    }
  }
  heads = false;
  if (con::cut_by_semicolons(first, "Score")) {
    throw con::UserError(
        con::located(name, line, 1,
                     "the heading's columns are parted by semicolons: save the file as CSV "
                     "with commas"));
  }
  if (first.size() > 1) {
    throw con::UserError(con::located(name, line, 1,
                                      "no column named Score (a file of several columns needs one; "
                                      "a file of one column holds one score a line)"));
  }
  return 0;
}

// Why the field is not a score, or "" when it is one (then `score` holds it).
std::string refusal_of(std::string_view field, int16_t& score) {
  const std::string_view text = con::trim_blanks(field);
  if (text.empty()) return "no score (an empty field; a zero is written 0)";
  // Score entry answers a line with a comma by "Redo from start": "85,5" is no 85.
  if (text.find(',') != std::string_view::npos) {
    const std::string point = con::decimal_point_form(text);
    return con::quoted_input(text) +
           " is not a score: a decimal is written with a point, not a comma" +
           (point.empty() ? "" : " (" + point + ")");
  }
  const ScoreCheck checked = check_score(text);
  if (checked.refusal == ScoreRefusal::kNotNonNegative) {
    return con::quoted_input(text) + " is not a score: it must be a non-negative number";
  }
  if (checked.refusal == ScoreRefusal::kAboveMaximum) {
    return con::quoted_input(text) + " is not a score: 100 is the maximum score";
  }
  score = round_score(checked.value);
  return "";
}

}  // namespace

ScoreTally read_score_file(std::istream& in, std::string_view name, const GradeRanges& ranges) {
  con::CsvReader reader(in);
  std::vector<std::string> fields;
  ScoreTally tally;
  con::Refusals refusals;
  bool heads = false;
  size_t column = 0;
  bool first = true;  // the first record that holds something: the heading, if any
  while (con::next_csv_record(reader, name, fields)) {
    if (con::is_blank_record(fields)) continue;
    const long line = reader.line();
    if (first) {
      first = false;
      column = score_column(fields, name, line, heads);
      if (heads) continue;
    }
    if (!heads && fields.size() > 1) {
      // "84,5" unquoted is two fields: most likely a score with a decimal comma.
      const std::string typed = fields.size() == 2 ? fields[0] + "," + fields[1] : "";
      const std::string point = con::decimal_point_form(typed);
      std::string why = "more than one value on the line (one score a line";
      if (!point.empty()) why += "; if " + typed + " is one score, it is written " + point;
      refusals.add(con::located(name, line, reader.positions()[1].column, why + ")"));
    } else if (fields.size() <= column) {
      refusals.add(con::located(name, line, 1, "no score: the row ends before the Score column"));
    } else {
      int16_t score = 0;
      const std::string why = refusal_of(fields[column], score);
      if (why.empty()) {
        count_score(tally, score, letter_for(ranges, score));
      } else {
        refusals.add(con::located(name, line, reader.positions()[column].column, why));
      }
    }
  }
  refusals.raise_if_any();
  return tally;
}

}  // namespace kestro
