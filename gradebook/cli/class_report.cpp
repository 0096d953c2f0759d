/*
 * Turns a class image and its finished averages into one HTML page: a class table with bars, a
 * distribution chart, then a card per student. No average of a student is worked out here; the
 * values arrive in ClassAverages and are only formatted and drawn. class_report_html settles the
 * students, the grade columns and the bars' span once and hands them to the class section and to
 * each card, so that rows, cards and scales agree. The charts come back as strings, and an empty
 * string means there was nothing to draw, which the caller answers with a note. subset_names_given
 * stands apart from this path and parses the option that names the subsets.
 */
#include "gradebook/cli/class_report.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "console/cli.h"
#include "console/cli_input.h"
#include "console/numbers.h"
#include "gradebook/classfiles/students.h"
#include "gradebook/cli/class_csv.h"
#include "gradebook/sheet/field_editor.h"
#include "pictures/html.h"
#include "pictures/palette.h"
#include "pictures/svg.h"

namespace gb {

namespace {

using std::to_string;

// Rows of a card's grade table before the next table starts beside it.
constexpr size_t kGradeRowsPerTable = 45;
// A card draws each mark as a point with its own title up to this many marks; beyond, the
// line alone, so that the largest class's cards stay a size that can be mailed.
constexpr size_t kMostMarkPoints = 60;

// The span of the averages' bars: 0 to 100, and wider when an average lies outside.
struct Span {
  double low = 0, high = 100;
};

// Looks at the totals and the subset averages of the listed students only, skipping those that are
// missing. The span starts at 0 to 100 and can only grow, so it always contains 0, where the bars
// begin: a highest average of 104 gives 0 to 104, a lowest of -3 gives -3 to 100.
Span span_of(const ClassAverages& a, const std::vector<int>& students) {
  Span span;
  const auto widen = [&](const std::optional<double>& v) {
    if (!v) return;
    span.low = std::min(span.low, *v);
    span.high = std::max(span.high, *v);
  };
  for (int k : students) {
    widen(a.students[static_cast<size_t>(k)].total);
    for (const auto& s : a.students[static_cast<size_t>(k)].subsets) widen(s);
  }
  return span;
}

std::string subset_heading(const std::string& name) {
  return cell_text(name) + " average";
}

// A bar of one average from 0, on the span every bar of the report shares.
pic::Cell average_cell(const std::optional<double>& average, std::string_view format, Span span,
                       const std::string& what) {
  // A missing average leaves the cell blank, without number or bar, so it can't be mistaken for an
  // average of 0.
  if (!average) return pic::Cell("");
  const std::string shown = average_text(average, format);
  pic::Picture picture(90, 11, what + ": " + shown);
  // The second scale runs from 11 down to 0 because y grows downwards in SVG; the bar from 0 to 1
  // then fills the full height. On a span of 0 to 100 an average of 50 ends at 45 of the 90 units
  // of width.
  pic::Plot plot(picture, pic::Scale(span.low, span.high, 0, 90), pic::Scale(0, 1, 11, 0));
  plot.bar(0, *average, 0, 1, pic::kSteps[1], what + ": " + shown, "");
  return pic::Cell(shown, picture.finish());
}

// The cells of one student's averages: the total, then one per subset name.
std::vector<pic::Cell> average_cells(const ClassAverages& a, int k, Span span,
                                     const std::string& name) {
  // The order is a contract: the total is cell 0 and subset j is cell j + 1, which report_card
  // indexes by and average_columns follows in its headings. The student's subsets must hold an
  // entry for each subset name, as they are indexed without a check.
  const StudentAverages& s = a.students[static_cast<size_t>(k)];
  std::vector<pic::Cell> cells;
  cells.push_back(
      average_cell(s.total, kTotalAverageFormat, span, name + ", total cumulative average"));
  for (size_t j = 0; j < a.subset_names.size(); ++j) {
    cells.push_back(average_cell(s.subsets[j], kSubsetAverageFormat, span,
                                 name + ", " + subset_heading(a.subset_names[j])));
  }
  return cells;
}

// The bin of a total average among bins of ten points: [10 b, 10 b + 10), 100 itself with
// the 90s.
int bin_of(double average) {
  // Rounding down rather than towards zero keeps negative averages apart: -3 goes to bin -1 (-10
  // to 0), where a plain cast would put it in bin 0. An average of 104 gets bin 10; only exactly
  // 100 is moved down to bin 9.
  const int b = static_cast<int>(std::floor(average / 10));
  return average == 100 ? 9 : b;
}

// Draws the histogram in two passes over the totals, the first to find the outermost bins and the
// second to count. Students without a total are left out, and with no totals at all the result is
// empty.
std::string distribution(const ClassAverages& a, const std::vector<int>& students) {
  std::vector<double> totals;
  for (int k : students) {
    if (const auto& t = a.students[static_cast<size_t>(k)].total) totals.push_back(*t);
  }
  if (totals.empty()) return "";
  // The ten bins from 0 to 100 are shown even when empty; outliers add bins at either end. As low
  // never rises above 0 and no bin lies below it, b - low is a valid index: with low at -1 and
  // high at 9 there are 11 counters, and bin -1 is counter 0.
  int low = 0, high = 9;
  for (double t : totals) {
    low = std::min(low, bin_of(t));
    high = std::max(high, bin_of(t));
  }
  std::vector<long> counts(static_cast<size_t>(high - low + 1), 0);
  for (double t : totals) ++counts[static_cast<size_t>(bin_of(t) - low)];
  const long most = *std::max_element(counts.begin(), counts.end());
  const std::vector<pic::Tick> up = pic::nice_ticks(0, static_cast<double>(most), 5, true);
  pic::Picture picture(640, 260, "Distribution of the total cumulative averages",
                       "The number of students whose total cumulative average lies in each "
                       "range of ten points.");
  // The last tick is the top of the scale, so the highest grid line is also the upper edge of the
  // plot.
  pic::Plot plot(picture, pic::Scale(10.0 * low, 10.0 * (high + 1), 60, 620),
                 pic::Scale(0, up.back().value, 210, 25));
  plot.y_grid(up);
  for (int b = low; b <= high; ++b) {
    const long n = counts[static_cast<size_t>(b - low)];
    if (n == 0) continue;
    const std::string range = to_string(10 * b) + " to " + to_string(10 * b + 10);
    // Half a point is left free on each side, so bin 7 is drawn from 70.5 to 79.5 and neighbouring
    // bars don't touch.
    plot.bar(10.0 * b + 0.5, 10.0 * b + 9.5, 0, static_cast<double>(n), pic::kSteps[2],
             range + ": " + con::counted(n, "student"), to_string(n));
  }
  plot.x_axis(pic::ticks(10.0 * low, 10.0 * (high + 1), 10), "Total cumulative average");
  plot.y_axis(up, "Students");
  return picture.finish();
}

std::vector<pic::Column> average_columns(const ClassAverages& a, std::string_view first) {
  std::vector<pic::Column> columns{{std::string(first), false}, {"Total cumulative average"}};
  for (const std::string& name : a.subset_names) columns.push_back({subset_heading(name)});
  return columns;
}

void class_section(pic::Page& page, const ClassImage& image, const ClassAverages& a,
                   const std::vector<int>& students, Span span, std::string_view class_name) {
  page.heading(1, "Class " + std::string(class_name));
  page.paragraph(con::counted(static_cast<long>(students.size()), "student") +
                 "; the averages as the Calculate command (F2) computes them, each with a bar "
                 "from 0 on a scale of " +
                 average_text(span.low, "####") + " to " + average_text(span.high, "####") + ".");
  page.begin_table("Averages", average_columns(a, "Student"));
  for (int k : students) {
    const std::string name = cell_text(image.name(k));
    std::vector<pic::Cell> cells{pic::Cell(name)};
    // The temporary vector lives until the loop ends, so its cells, with their finished pictures,
    // can be moved out instead of copied.
    for (pic::Cell& cell : average_cells(a, k, span, name)) cells.push_back(std::move(cell));
    page.row(cells);
  }
  std::vector<std::string> last{"TOTAL CLASS AVERAGE",
                                average_text(class_average(a), kTotalAverageFormat)};
  // Fills the closing row with blanks up to the table's width: the name, the total and one column
  // per subset. With three subsets that is five cells, the last three empty.
  last.resize(a.subset_names.size() + 2);
  page.row(last, true);
  page.end_table();
  page.heading(2, "Distribution of the total cumulative averages");
  const std::string picture = distribution(a, students);
  if (picture.empty()) {
    page.paragraph("No student has a total cumulative average: no grade counts yet.", "note");
  } else {
    page.picture(picture);
  }
}

std::string column_place(long record) {
  return "page " + to_string(page_of(record)) + " column " + to_string(column_of(record));
}

// Student k's marks over the term: a line through each mark (its number as the averages
// count it) in the order of the grade columns.
std::string marks_line(const ClassImage& image, int k, const std::vector<long>& columns,
                       const std::string& name) {
  // marks and records grow together, so records[m] is the grade column that marks[m] came from;
  // the titles of the points depend on it.
  std::vector<std::pair<double, double>> marks;
  std::vector<long> records;
  double low = 0, high = 100;
  for (size_t c = 0; c < columns.size(); ++c) {
    const std::string grade = cell_text(image.field(columns[c], grade_field(k)));
    if (grade.empty()) continue;
    const double mark = con::text_to_number(grade);
    // The x position is the place among the columns in use, not the column's number on its page. A
    // column without a grade for this student still takes its place, and the line runs straight
    // across it.
    marks.push_back({static_cast<double>(c + 1), mark});
    records.push_back(columns[c]);
    low = std::min(low, mark);
    high = std::max(high, mark);
  }
  if (marks.empty()) return "";
  const std::vector<pic::Tick> up = pic::nice_ticks(low, high, 5);
  pic::Picture picture(640, 170, "Marks of " + name + " over the term",
                       "Each mark in the order of the grade columns, joined by a line.");
  // The margin of half a column on both sides also keeps the scale from having no width: a single
  // column spans 0.5 to 1.5 and its mark sits in the middle, at 340.
  pic::Plot plot(picture, pic::Scale(0.5, static_cast<double>(columns.size()) + 0.5, 60, 620),
                 pic::Scale(up.front().value, up.back().value, 125, 15));
  plot.y_grid(up);
  plot.line(marks,
            "Marks of " + name + ", " + con::counted(static_cast<long>(marks.size()), "mark"));
  if (marks.size() <= kMostMarkPoints) {
    for (size_t m = 0; m < marks.size(); ++m) {
      const long r = records[m];
      // The title quotes the grade as the sheet holds it, not the number plotted, so a 9/10 drawn
      // at 9 still reads 9/10.
      plot.point(marks[m].first, marks[m].second, pic::Marker::kCircle, pic::kSteps[1],
                 cell_text(image.field(r, grade_field(k))) + " in " + column_place(r) + " (" +
                     cell_text(image.field(r, kDateField)) + ", " +
                     cell_text(image.field(r, kBasedOnField)) + ")",
                 "");
    }
  }
  std::vector<pic::Tick> across;
  // Round tick values can fall outside the columns there are, such as 0, so only those from 1 to
  // the number of columns are kept.
  for (const pic::Tick& tick : pic::nice_ticks(1, static_cast<double>(columns.size()), 8, true)) {
    if (tick.value >= 1 && tick.value <= static_cast<double>(columns.size()))
      across.push_back(tick);
  }
  plot.x_axis(across, "Grade column");
  plot.y_axis(up, "Mark");
  return picture.finish();
}

// The first cells of each grade column's row on a card: its page, column, Date, Mark Based on
// and Weight of grade, the same on every card.
std::vector<pic::RowStart> column_starts(const ClassImage& image,
                                         const std::vector<long>& columns) {
  std::vector<pic::RowStart> starts;
  starts.reserve(columns.size());
  for (const long r : columns) {
    // The strings made here last only until the end of this statement, so a RowStart must not keep
    // views of them. Entry c of the result belongs to columns[c], which grade_tables relies on.
    starts.emplace_back(std::initializer_list<std::string_view>{
        to_string(page_of(r)), to_string(column_of(r)), cell_text(image.field(r, kDateField)),
        cell_text(image.field(r, kBasedOnField)), cell_text(image.field(r, kWeightField))});
  }
  return starts;
}

// Student k's grades by column, in tables of kGradeRowsPerTable rows side by side.
void grade_tables(pic::Page& page, const ClassImage& image, int k, const std::vector<long>& columns,
                  const std::vector<pic::RowStart>& starts) {
  const std::vector<pic::Column> heads{
      {"Page"}, {"Column"}, {"Date", false}, {"Mark Based on", false}, {"Weight"}, {"Mark"}};
  page.begin_block("side-by-side small");
  for (size_t c = 0; c < columns.size(); ++c) {
    // A new table starts at c = 0, 45, 90 and so on, after the one before it is closed: 100
    // columns give tables of 45, 45 and 10 rows. Only the first carries the caption. With no
    // columns no table is opened, hence the check before the last end_table.
    if (c % kGradeRowsPerTable == 0) {
      if (c > 0) page.end_table();
      page.begin_table(c == 0 ? "Grades" : "", heads);
    }
    page.row(starts[c], {cell_text(image.field(columns[c], grade_field(k)))});
  }
  if (!columns.empty()) page.end_table();
  page.end_block();
}

void report_card(pic::Page& page, const ClassImage& image, const ClassAverages& a, int k,
                 std::string_view class_name, const std::vector<long>& columns,
                 const std::vector<pic::RowStart>& starts, Span span) {
  const std::string name = cell_text(image.name(k));
  page.begin_block("card", true);
  page.heading(2, name);
  page.paragraph("Class " + std::string(class_name) + ", student " + to_string(k) + " (section " +
                 to_string(student_section(k)) + ", row " + to_string(student_row(k)) + ")");
  page.begin_table("Averages", {{"Average", false}, {"Value"}});
  const std::vector<pic::Cell> cells = average_cells(a, k, span, name);
  page.row({pic::Cell("Total cumulative average"), cells[0]});
  for (size_t j = 0; j < a.subset_names.size(); ++j) {
    page.row({pic::Cell(subset_heading(a.subset_names[j])), cells[j + 1]});
  }
  page.end_table();
  const std::string line = marks_line(image, k, columns, name);
  if (line.empty()) {
    page.paragraph("No marks yet.", "note");
  } else {
    page.picture(line);
  }
  grade_tables(page, image, k, columns, starts);
  page.end_block();
}

}  // namespace

// The averages must come from the same image, since their last section bounds the slots searched.
// Slots count from 1. A slot with grades but a blank name gets neither row nor card, even if it
// has a total.
std::vector<int> reported_students(const ClassImage& image, const ClassAverages& averages) {
  std::vector<int> students;
  const int last = students_considered(averages.last_section);
  for (int k = 1; k <= last; ++k) {
    if (valid_name(image.name(k))) students.push_back(k);
  }
  return students;
}

std::string class_report_html(const ClassImage& image, const ClassAverages& averages,
                              std::string_view class_name) {
  const std::vector<int> students = reported_students(image, averages);
  const std::vector<long> columns = columns_in_use(image);
  const Span span = span_of(averages, students);
  pic::Page page("Class " + std::string(class_name));
  class_section(page, image, averages, students, span, class_name);
  const std::vector<pic::RowStart> starts = column_starts(image, columns);
  for (int k : students) report_card(page, image, averages, k, class_name, columns, starts, span);
  return page.finish();
}

std::vector<std::string> subset_names_given(std::string_view list) {
  std::vector<std::string> names;
  // The loop ends at the piece that has no comma after it. A trailing comma therefore leaves one
  // more, empty piece, which is refused, as is an empty list.
  for (size_t start = 0;;) {
    const size_t comma = list.find(',', start);
    const std::string_view word = con::trim_blanks(
        list.substr(start, comma == std::string_view::npos ? list.npos : comma - start));
    const std::string shown = "'" + std::string(word) + "'";
    if (word.empty()) throw con::UsageError("--subsets: a subset name is empty");
    // This has to come before the padding below, because resize would silently cut a longer name
    // to the width of the box. The message spells out the 5, so it must change together with
    // kCellWidth.
    if (word.size() > static_cast<size_t>(kCellWidth)) {
      throw con::UsageError("--subsets: " + shown +
                            " is longer than the 5 characters of a subset box");
    }
    std::string name;
    for (char c : word) {
      const char typed = accepted_char(c, kTextField);
      if (typed == 0)
        throw con::UsageError("--subsets: " + shown +
                              " holds a character a subset box does not take");
      name += typed;
    }
    name.resize(static_cast<size_t>(kCellWidth), ' ');
    names.push_back(name);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Counted only after the whole list is read, so a bad name among ten is reported before their
  // number is. Repeated names are kept and count each time.
  if (names.size() > 9)
    throw con::UsageError("--subsets: at most nine subset names, as SCREEN #4 takes");
  return names;
}

}  // namespace gb
