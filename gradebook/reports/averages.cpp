/*
 * Takes the Calculate command from the typed subset names to the finished report. Nothing is saved
 * until both the names and the output choice are in; then the page is saved, the averages are
 * computed and average_report shows them. The save has to come first, because the calculation
 * works on the class as saved and would miss grades still only on the sheet. The steps hand on
 * their results through g.averages and g.report_mode.
 */
#include "gradebook/reports/averages.h"

#include <optional>

#include "console/box_chars.h"
#include "console/numbers.h"
#include "gradebook/classfiles/class_files.h"
#include "gradebook/reports/average_report.h"
#include "gradebook/reports/printing.h"
#include "gradebook/sheet/dialog.h"
#include "gradebook/sheet/field_editor.h"
#include "gradebook/sheet/grid.h"

namespace gb {

namespace {

// A box left blank comes back as kCellWidth blanks and not as an empty string.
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

// The subset-name boxes, drawn one at a time, up to the first left blank or the ninth; nothing
// when Esc ended one.
std::optional<std::vector<std::string>> enter_subset_names(Gradebook& g) {
  // An empty list is a valid answer, a report of totals only; it differs from the nullopt of Esc.
  std::vector<std::string> names;
  for (int i = 1;; ++i) {
    g.screen.locate(10 + i, 36);
    g.screen.write(con::print_int(i) + " " + con::kLineVertical + "     " + con::kLineVertical);
    g.screen.line_end();
    int column = 41;
    std::string text;
    edit_field(g, column, 10 + i, kCellWidth, text, g.key, kTextField);
    // Tested before the text, so that Esc drops the whole entry even when this box has been typed
    // in.
    if (g.key == con::kKeyEsc) return std::nullopt;
    if (text == kBlankCell) break;
    names.push_back(text);
    if (i == 9) break;
  }
  return names;
}

// The save, the calculation and the report.
void calculate_and_report(Gradebook& g, const std::vector<std::string>& subset_names) {
  save_class_page(g);
  g.files.sync_all();  // the save is on the disk before the calculation and the report
  g.screen.clear();
  g.screen.locate(9, 32, 0);
  g.screen.write("     Working      ");
  calculate_averages(g, subset_names);
  average_report(g);
}

}  // namespace

void calculate_command(Gradebook& g) {
  // Cleared first, so that leaving by Esc or "Abort   " keeps no averages of an earlier run.
  g.averages = ClassAverages{};
  draw_calculate_menu(g);
  const std::optional<std::vector<std::string>> subset_names = enter_subset_names(g);
  if (!subset_names) {
    redraw_sheet(g);
    return;
  }
  // The values follow the order of the labels below, counted from 1 after the title; change both
  // together.
  enum class OutputChoice { kToScreen = 1, kToPrinter, kAbortOutput };
  const auto choice =
      ask<OutputChoice>(g, " SCREEN #5 ", {" Output to", "SCREEN  ", "PRINTER ", "Abort   "});
  if (choice == OutputChoice::kAbortOutput) {
    redraw_sheet(g);
    return;
  }
  g.report_mode = choice == OutputChoice::kToPrinter ? ReportMode::kPrinter : ReportMode::kScreen;
  calculate_and_report(g, *subset_names);
}

void calculate_averages(Gradebook& g, const std::vector<std::string>& subset_names) {
  const ClassImage image = saved_class_image(g);
  g.averages = class_averages(image, subset_names);
  // The averages are already complete here. Each name overwrites row 11, so the last one stays.
  for (const std::string& name : subset_names) {
    g.screen.locate(11, 27, 0);
    g.screen.write("Calculating " + name + " average");
    g.screen.line_end();
  }
  g.screen.locate(11, 55, 0);
  // The text above ends at column 51, which leaves three blanks before the dots; two pages of 10
  // columns give 20 dots.
  g.screen.write(std::string(static_cast<size_t>(image.records()), '.'));
  g.console.beep();
}

}  // namespace gb
