/*
 * Turns the marks file into weighted averages: for the students considered it adds up grade times
 * weight, and the weight alone, once per subset name and once over all columns, and an average is
 * the quotient of the two sums. The command collects the subset names, asks for the output, saves
 * the page, then calculates and reports. The steps share their state through Gradebook, where
 * subset names and students are indexed from 1. Clearing has to come before the names are typed,
 * and the last section has to be found before the summing, because it decides how many students
 * are visited.
 */
#include "gradebook/reports/averages.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "console/box_chars.h"
#include "console/numbers.h"
#include "console/on_unwind.h"
#include "gradebook/classfiles/class_files.h"
#include "gradebook/classfiles/students.h"
#include "gradebook/reports/average_report.h"
#include "gradebook/reports/printing.h"
#include "gradebook/sheet/dialog.h"
#include "gradebook/sheet/field_editor.h"
#include "gradebook/sheet/grid.h"

namespace gb {

namespace {

// A box left blank is recognized by comparing it with kCellWidth spaces, not with an empty string.
const std::string kBlankCell(kCellWidth, ' ');

void draw_calculate_menu(Gradebook& g) {
  struct Text {
    int row, col;
    const char* text;
  };
  static const Text kTexts[] = {
      {1, 35, "SCREEN #4"},
      {3, 33, "Calculate Menu"},
      {5, 1, "If you desire to see only Total Cumulative Averages then leave the boxes"},
      {6, 5, "below blank."},
      {7, 1, "To see subset averages with the Total Cumulative Average place subset names"},
      {8, 5, "'Mark based on' names in the boxes below.  Nine subset names is the max."},
      {10, 37, "Mark Based on"},
  };
  g.screen.clear();
  for (const Text& t : kTexts) {
    g.screen.locate(t.row, t.col);
    g.screen.write(t.text);
  }
}

// The subset-name boxes, drawn one at a time; false when Esc ended one.
bool enter_subset_names(Gradebook& g) {
  // Names are kept from index 1, and box i sits on row 10 + i, so nine boxes fill rows 11 to 19.
  int i = 1;
  for (;;) {
    g.screen.locate(10 + i, 36);
    g.screen.write(con::print_int(i) + " " + con::kLineVertical + "     " + con::kLineVertical);
    g.screen.line_end();
    int column = 41;
    std::string text;
    edit_field(g, column, 10 + i, kCellWidth, text, g.key, kTextField);
    g.subset_names[i] = text;
    if (g.key == con::kKeyEsc) return false;
    if (i == 9 || text == kBlankCell) break;
    ++i;
  }
  // The loop ends at a blank box or at box 9: names in boxes 1 and 2 with box 3 blank leave i at 3
  // and give 2, while nine filled boxes give 9.
  g.subset_count = g.subset_names[i] == kBlankCell ? i - 1 : i;
  return true;
}

bool all_of(std::string_view text, char c) {
  return std::all_of(text.begin(), text.end(), [c](char t) { return t == c; });
}

// Whether a "Mark Based on" field, its zero characters taken as blanks, is the subset name.
bool based_on_is(std::string_view based_on, const std::string& name) {
  // The lengths have to agree as well, so a subset name must carry the same padding as the field.
  if (name.size() != based_on.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if ((based_on[i] == '\0' ? ' ' : based_on[i]) != name[i]) return false;
  }
  return true;
}

// The students among those considered whose name `takes` admits, in order. The names do not
// change during the calculation, so each is looked at once, not once a grade column.
std::vector<int> students_taken(const Gradebook& g, bool (*takes)(const std::string&)) {
  std::vector<int> students;
  for (int k = 1; k <= students_considered(g); ++k) {
    if (takes(student_name(g, k))) students.push_back(k);
  }
  return students;
}

// The total pass takes a name of blanks too, but not an empty one or one never written.
bool counts_in_totals(const std::string& name) {
  return !name.empty() && name[0] != '\0';
}

void subset_pass(Gradebook& g, int j, long records, const std::vector<int>& students) {
  for (long r = 1; r <= records; ++r) {
    g.files.read_record(kMarksFile, r);
    const std::string_view record = marks_record_bytes(g);
    if (!based_on_is(field_in(record, kBasedOnField), g.subset_names[j])) continue;
    const double weight = con::text_to_number(field_in(record, kWeightField));
    for (const int k : students) {
      const std::string_view grade = field_in(record, grade_field(k));
      // One leading blank or zero character is enough to leave a grade out here; the total pass
      // leaves out only a field that is blank or zero throughout.
      if (grade[0] == ' ' || grade[0] == '\0') continue;
      g.subset_weight_sum[j][k] += weight;
      // Grades 80 at weight 1 and 90 at weight 3 make 350 here and 4 in the weight sum, an average
      // of 87.5.
      g.subset_weighted_sum[j][k] += con::text_to_number(grade) * weight;
    }
  }
}

void total_pass(Gradebook& g, long records, const std::vector<int>& students,
                const std::function<void(long)>& before_record) {
  for (long r = 1; r <= records; ++r) {
    // Calling an empty std::function would throw, so the optional callback is tested first.
    if (before_record) before_record(r);
    g.files.read_record(kMarksFile, r);
    const std::string_view record = marks_record_bytes(g);
    const double weight = con::text_to_number(field_in(record, kWeightField));
    for (const int k : students) {
      const std::string_view grade = field_in(record, grade_field(k));
      if (all_of(grade, ' ') || all_of(grade, '\0')) continue;
      g.total_weight_sum[k] += weight;
      g.total_weighted_sum[k] += con::text_to_number(grade) * weight;
    }
  }
}

// Closes every file after a failure, keeping the failure that is on its way to the handler.
void close_after_failure(Gradebook& g) {
  try {
    g.files.close_all();
  } catch (const con::RuntimeError&) {
    // The failure that is being raised is the one the handler answers.
  }
}

// The save, the calculation and the report.
void calculate_and_report(Gradebook& g) {
  save_class_page(g);
  g.files.sync_all();  // the save is on the disk before the calculation and the report
  g.screen.clear();
  g.screen.locate(9, 32, 0);
  g.screen.write("     Working      ");
  // The calculation takes its number of students from last_section, so this has to run before it.
  find_last_section(g);
  calculate_averages(g);
  average_report(g);
}

}  // namespace

void calculate_command(Gradebook& g) {
  clear_averages(g);
  draw_calculate_menu(g);
  if (!enter_subset_names(g)) {
    redraw_sheet(g);
    return;
  }
  // Numbered from 1 in the order of the choices that follow the " Output to" heading.
  enum OutputChoice { kToScreen = 1, kToPrinter, kAbortOutput };
  const int choice = ask(g, " SCREEN #5 ", {" Output to", "SCREEN  ", "PRINTER ", "Abort   "});
  if (choice == kAbortOutput) {
    redraw_sheet(g);
    return;
  }
  g.report_mode = choice == kToPrinter ? ReportMode::kPrinter : ReportMode::kScreen;
  calculate_and_report(g);
}

void find_last_section(Gradebook& g) {
  g.last_section = 0;
  for (int s = 1; s <= kSections; ++s) {
    for (int r = 1; r <= kRowsPerSection; ++r) {
      // Later sections overwrite earlier ones: valid names in sections 1 and 3 give 3, and the
      // rows of section 2 are then considered too.
      if (valid_name(name_cell(g, s, r))) g.last_section = s;
    }
  }
}

int students_considered(const Gradebook& g) {
  // Without a valid name last_section is 0, yet the rows of section 1 are still considered.
  return kRowsPerSection * std::max(1, g.last_section);
}

void clear_averages(Gradebook& g) {
  for (auto& sums : g.subset_weighted_sum) sums.fill(0);
  for (auto& sums : g.subset_weight_sum) sums.fill(0);
  g.total_weighted_sum.fill(0);
  g.total_weight_sum.fill(0);
  g.class_average_sum = 0;
  g.class_average_count = 0;
  for (std::string& name : g.subset_names) name.clear();
  g.subset_count = 0;
}

void sum_marks(Gradebook& g, const CalculationProgress& progress) {
  // The sums are zeroed here too, so that a second run does not add to the first; the subset names
  // and their count are input and stay as they are.
  for (auto& sums : g.subset_weighted_sum) sums.fill(0);
  for (auto& sums : g.subset_weight_sum) sums.fill(0);
  g.total_weighted_sum.fill(0);
  g.total_weight_sum.fill(0);
  // Set up before the file is opened, so that a failure in the opening, in a pass or in a progress
  // callback closes the files as well.
  const con::OnUnwind close_files([&] { close_after_failure(g); });
  open_marks_file(g);
  // The division drops an incomplete record at the end, and an empty file gives 0, so the passes
  // read nothing.
  const long records = g.files.length(kMarksFile) / kMarksRecordLength;
  const std::vector<int> with_valid_names = students_taken(g, valid_name);
  for (int j = 1; j <= g.subset_count; ++j) {
    if (progress.subset_pass) progress.subset_pass(j);
    subset_pass(g, j, records, with_valid_names);
  }
  if (progress.total_pass) progress.total_pass();
  total_pass(g, records, students_taken(g, counts_in_totals), progress.total_record);
  g.files.close_all();
}

std::optional<double> subset_average(const Gradebook& g, int j, int k) {
  const double weight = g.subset_weight_sum[j][k];
  // Weights such as 1 and -1 cancel to 0 even though grades were counted; this test keeps them
  // from becoming a division by zero.
  if (weight == 0) return std::nullopt;
  return g.subset_weighted_sum[j][k] / weight;
}

std::optional<double> total_average(const Gradebook& g, int k) {
  const double weight = g.total_weight_sum[k];
  if (weight == 0) return std::nullopt;
  return g.total_weighted_sum[k] / weight;
}

void calculate_averages(Gradebook& g) {
  CalculationProgress progress;
  progress.subset_pass = [&](int j) {
    g.screen.locate(11, 27, 0);
    g.screen.write("Calculating " + g.subset_names[j] + " average");
    g.screen.line_end();
  };
  // This only places the cursor; the dots written before each record then run on from column 55.
  progress.total_pass = [&] { g.screen.locate(11, 55, 0); };
  progress.total_record = [&](long) { g.screen.write("."); };
  sum_marks(g, progress);
  g.console.beep();
}

}  // namespace gb
