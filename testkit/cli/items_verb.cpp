/*
 * Turns a response sheet and its analysis into the figures, tables and notes of the item report,
 * and runs the command that prints them. The command checks the options, reads the sheet, sizes
 * the groups from the number of students and analyses it; the result then goes either to the page
 * builder or to the text and CSV report. Both tables and notes take the same sheet and analysis
 * and change neither. A value that cannot be computed travels as an empty optional, a group size
 * of 0 or a choice count of 0, and turns into a dash only when its cell is made.
 */
#include "testkit/cli/items_verb.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "console/cli_input.h"
#include "testkit/cli/items_html.h"
#include "testkit/cli/report.h"
#include "testkit/model/indices.h"

namespace kestro {

namespace {

using std::to_string;

const std::string kNone = "-";

// Prints the numbers as given, so callers pass items counted from 1: {3} gives "item 3" and {1, 2}
// gives "items 1, 2". An empty list would leave a bare "items ", which is why notes() tests for
// emptiness first.
std::string item_list(const std::vector<int>& items) {
  std::string out = items.size() == 1 ? "item " : "items ";
  for (size_t i = 0; i < items.size(); ++i) out += (i == 0 ? "" : ", ") + to_string(items[i]);
  return out;
}

// Builds the 13 cells in the column order of items_table; a cell added or moved here needs the
// same change in the headings there. `i` counts from 0, the item number shown from 1.
std::vector<std::string> item_row(const ResponseSheet& sheet, const SheetAnalysis& a, int i) {
  const ItemCounts& item = a.item_counts[i];
  const float difficulty = item_difficulty(a, i);
  const float wrong = percent_wrong_of(difficulty);
  // 0 means the number of choices is not known, as for a scored sheet read without --choices. The
  // correction for guessing and the satisfactory range both depend on it, so they become dashes.
  // With 4 choices, 66.7 right and 33.3 wrong give 66.7 - 33.3 / 3 = 55.6, shown as 56.
  const int choices = sheet.choices;
  std::vector<std::string> row{
      to_string(i + 1),
      sheet.scored ? kNone : std::string(1, option_letter(sheet.key[i])),
      choices > 0 ? to_string(choices) : kNone,
      to_string(item.right),
      fixed(difficulty, 1),
      fixed(wrong, 1),
      choices > 0 ? fixed(corrected_difficulty_of(difficulty, wrong, choices), 0) : kNone,
      choices > 0 ? std::string(satisfactory_range(choices)) : kNone};
  // D is a difference divided by the group size, so it is asked for only when the groups hold
  // someone. Both branches add four cells, which keeps the point-biserial in its column. With
  // groups of 3, 1 right in the upper and 2 in the lower give -0.33 and "Negative -- Reject Item".
  if (a.group_size > 0) {
    const float d = item_discriminability(a, i);
    row.insert(row.end(), {to_string(item.upper_right), to_string(item.lower_right), fixed(d, 2),
                           std::string(rating(d)) + std::string(rejected(d) ? kRejectItem : "")});
  } else {
    row.insert(row.end(), {kNone, kNone, kNone, kNone});
  }
  row.push_back(item.point_biserial ? fixed(static_cast<float>(*item.point_biserial), 2) : kNone);
  return row;
}

}  // namespace

Table items_table(const ResponseSheet& sheet, const SheetAnalysis& a,
                  const std::vector<int>& order) {
  Table table({{"Item"},
               {"Key", Align::kLeft},
               {"Choices"},
               {"Right"},
               {"Difficulty"},
               {"Wrong"},
               {"Corrected"},
               {"Range", Align::kLeft},
               {"Upper"},
               {"Lower"},
               {"D"},
               {"Rating", Align::kLeft},
               {"Point-biserial"}});
  // Rows follow `order`, but item_row numbers them by their place on the sheet, so a reordered
  // table still names the right items.
  for (const int i : order) table.add_row(item_row(sheet, a, i));
  return table;
}

namespace {

std::string optional_fixed(const std::optional<double>& value) {
  return value ? fixed(static_cast<float>(*value), 2) : kNone;
}

}  // namespace

Table test_table(const ResponseSheet& sheet, const SheetAnalysis& a, int percentage) {
  Table table({{"Statistic", Align::kLeft}, {"Value", Align::kLeft}});
  table.add_row({"Students", to_string(a.students)});
  table.add_row({"Items", to_string(a.items)});
  table.add_row({"Answer key", sheet.key_source});
  table.add_row({"Choices", sheet.choices > 0 ? to_string(sheet.choices) : kNone});
  table.add_row({"Group percentage", to_string(percentage)});
  table.add_row({"Group size", to_string(a.group_size)});
  table.add_row({"Mean", fixed(static_cast<float>(a.mean), 2)});
  table.add_row({"Standard deviation", fixed(static_cast<float>(a.standard_deviation), 2)});
  table.add_row({"KR-20", optional_fixed(a.kr20)});
  table.add_row({"SEM", optional_fixed(a.sem)});
  return table;
}

namespace {

// The options as the distractor table lists them: 1 to `choices`, then 0, no answer.
std::vector<int> options_in_order(int choices) {
  std::vector<int> options;
  for (int o = 1; o <= choices; ++o) options.push_back(o);
  // Option 0 goes last to match the "None" heading; 4 choices give 1, 2, 3, 4, 0.
  options.push_back(0);
  return options;
}

// The options chosen, by group. As text: one row per item, a cell "upper/middle/lower" per
// option with * before the key's; as CSV: one row per item and option.
Table distractor_table(const ResponseSheet& sheet, const SheetAnalysis& a, bool csv) {
  const std::vector<int> options = options_in_order(sheet.choices);
  if (csv) {
    Table table({{"Item"}, {"Option"}, {"Key"}, {"Upper"}, {"Middle"}, {"Lower"}});
    for (int i = 0; i < a.items; ++i) {
      // Indexed first by option, with 0 for no answer, then by group: 0 upper, 1 middle, 2 lower.
      const auto& chosen = a.item_counts[i].chosen;
      for (const int o : options) {
        table.add_row({to_string(i + 1), o > 0 ? std::string(1, option_letter(o)) : "none",
                       o == sheet.key[i] ? "yes" : "", to_string(chosen[o][0]),
                       to_string(chosen[o][1]), to_string(chosen[o][2])});
      }
    }
    return table;
  }
  // These headings must stay in the order of options_in_order, since the cells below are placed by
  // position alone.
  std::vector<Column> columns{{"Item"}};
  for (int o = 1; o <= sheet.choices; ++o) columns.push_back({std::string(1, option_letter(o))});
  columns.push_back({"None"});
  Table table(std::move(columns));
  for (int i = 0; i < a.items; ++i) {
    std::vector<std::string> row{to_string(i + 1)};
    for (const int o : options) {
      const auto& c = a.item_counts[i].chosen[o];
      row.push_back((o == sheet.key[i] ? "*" : "") + to_string(c[0]) + "/" + to_string(c[1]) + "/" +
                    to_string(c[2]));
    }
    table.add_row(std::move(row));
  }
  return table;
}

// Whether students of one total are in a group and out of it: the group's lowest (upper) or
// highest (lower) total is also found outside it.
bool tie_at_boundary(const SheetAnalysis& a, Group group) {
  const bool upper = group == Group::kUpper;
  constexpr long kMost = std::numeric_limits<long>::max();
  // The starting values lie beyond any real total, so the first student seen on either side
  // replaces them.
  long inside = upper ? kMost : -1;
  long outside = upper ? -1 : kMost;
  for (long s = 0; s < a.students; ++s) {
    const long t = a.totals[s];
    if (a.groups[s] == group) {
      inside = upper ? std::min(inside, t) : std::max(inside, t);
    } else {
      outside = upper ? std::max(outside, t) : std::min(outside, t);
    }
  }
  // In the sheet with totals 3, 3, 3, 2, 1, 0 and groups of 1, the upper group's lowest total is 3
  // and so is the highest outside it: a tie. The lower group has 0 against 1 outside: none. Empty
  // groups have no boundary to tie at.
  return a.group_size > 0 && inside == outside;
}

}  // namespace

std::vector<std::string> notes(const ResponseSheet& sheet, const SheetAnalysis& a, int percentage) {
  std::vector<std::string> out;
  if (a.group_size == 0) {
    // The number of students needed is 100 / percentage rounded up: for 27 it is 126 / 27 = 4. The
    // percentage must not be 0 here; run_items admits 1 to 50.
    out.push_back(to_string(percentage) + " % of " + con::counted(a.students, "student") +
                  " is less than one: the groups are empty and D has no value (" +
                  to_string((100 + percentage - 1) / percentage) +
                  " students are needed, or a larger --group)");
  }
  for (Group group : {Group::kUpper, Group::kLower}) {
    if (!tie_at_boundary(a, group)) continue;
    out.push_back(std::string("students of equal total fall on both sides of the ") +
                  (group == Group::kUpper ? "upper" : "lower") +
                  " group's boundary: they are taken in the order of the sheet");
  }
  if (sheet.scored) {
    out.push_back("a scored sheet has no options: no distractor table");
    if (sheet.choices == 0) out.push_back("--choices gives the corrected difficulty its choices");
  }
  // A missing point-biserial has one of two causes, and they are noted apart: the item itself does
  // not vary (right for nobody or for everybody), or it varies while the total of the other items
  // does not, as on a sheet of one item.
  std::vector<int> constant_item, constant_rest;
  for (int i = 0; i < a.items; ++i) {
    const ItemCounts& item = a.item_counts[i];
    if (item.point_biserial) continue;
    (item.right == 0 || item.right == a.students ? constant_item : constant_rest).push_back(i + 1);
  }
  if (!constant_item.empty()) {
    out.push_back("no point-biserial where everybody or nobody was right: " +
                  item_list(constant_item));
  }
  if (!constant_rest.empty()) {
    out.push_back("no point-biserial where the other items give every student the same total: " +
                  item_list(constant_rest));
  }
  if (a.items < 2) out.push_back("KR-20 and SEM need two items or more");
  // Tests for two items or more again so that a short sheet gets only the note above, not a second
  // reason for the same dashes.
  if (a.items >= 2 && !a.kr20) out.push_back("every student has the same total: no KR-20 or SEM");
  return out;
}

std::string items_report(const ResponseSheet& sheet, const SheetAnalysis& analysis,
                         int group_percentage, bool csv) {
  const Table test = test_table(sheet, analysis, group_percentage);
  // The report keeps the order of the sheet; items_table takes the order as an argument so that
  // another caller can choose its own.
  std::vector<int> order(static_cast<size_t>(analysis.items));
  for (int i = 0; i < analysis.items; ++i) order[static_cast<size_t>(i)] = i;
  const Table items = items_table(sheet, analysis, order);
  const std::vector<std::string> remarks = notes(sheet, analysis, group_percentage);
  const bool distractors = !sheet.scored;
  if (csv) {
    // The extra line end between tables makes the empty line that parts them. The note table is
    // written even without notes, leaving its heading alone, whereas the text form drops its
    // "Notes:" heading.
    std::string out = test.csv() + "\r\n" + items.csv();
    if (distractors) out += "\r\n" + distractor_table(sheet, analysis, true).csv();
    Table note_table({{"Note", Align::kLeft}});
    for (const std::string& note : remarks) note_table.add_row({note});
    return out + "\r\n" + note_table.csv();
  }
  std::string out = "ITEM ANALYSIS\n" + test.text(false) + "\n" + items.text();
  if (distractors) {
    out += "\nDISTRACTORS (upper/middle/lower group; * the key)\n" +
           distractor_table(sheet, analysis, false).text();
  }
  if (!remarks.empty()) out += "\nNotes:\n";
  for (const std::string& note : remarks) out += "- " + note + "\n";
  return out;
}

con::ExitStatus run_items(const con::CommandLine& line, std::ostream& out, con::FileSystem& fs) {
  if (line.operands.size() != 1) throw con::UsageError("items takes one FILE, the response sheet");
  con::one_report_format(line, {"csv", "html"});
  // Above 50 % the upper and lower groups would need more students than there are and would
  // overlap.
  const int percentage = con::int_option(line, "group", 1, 50, kDefaultGroupPercentage);
  SheetOptions options;
  // The default 0 lies outside the accepted range of 2 to kMaxOptions, so it can only mean that
  // --choices was not given.
  options.choices = con::int_option(line, "choices", 2, kMaxOptions, 0);
  if (line.has("key")) options.key = line.value_or("key", "");
  con::InputFile input(fs, line.operands[0]);
  const ResponseSheet sheet = read_response_sheet(input.stream(), input.name(), options);
  const long group_size = group_size_of(static_cast<int>(sheet.students), percentage);
  const SheetAnalysis analysis = analyse_sheet(sheet, group_size);
  if (line.has("html")) {
    con::write_output(fs, out, line.value_or("html", ""),
                      items_html(sheet, analysis, percentage, input.name()));
    return con::ExitStatus::kOk;
  }
  out << items_report(sheet, analysis, percentage, line.has("csv"));
  // Flushes before the test, because a buffered stream may show a failed write only when its
  // buffer is emptied; without this a report cut short could end with a success status.
  out.flush();
  if (!out) throw con::UserError("the report could not be written");
  return con::ExitStatus::kOk;
}

}  // namespace kestro
