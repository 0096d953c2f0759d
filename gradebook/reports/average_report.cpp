/*
 * Turns the finished averages into text lines, draws them on the screen one section at a time and,
 * in printer mode, copies the drawn rows to paper. A page has to be drawn before it is printed,
 * because print_report_page takes its rows from the screen. g.report_mode decides between waiting
 * for a key and printing; g.averages is only read here.
 */
#include "gradebook/reports/average_report.h"

#include <algorithm>
#include <optional>

#include "console/key_pause.h"
#include "console/numbers.h"
#include "gradebook/classfiles/students.h"
#include "gradebook/reports/printing.h"
#include "gradebook/sheet/dialog.h"
#include "gradebook/sheet/field_editor.h"
#include "gradebook/sheet/grid.h"

namespace gb {

namespace {

// The width counts both backslashes: 6 characters, so a five-character name gets one blank behind
// it and takes as much room as "|" and an average.
constexpr const char* kSubsetTemplate = "\\    \\";
constexpr const char* kNameTemplate = "\\                \\";

int subset_count(const Gradebook& g) {
  return static_cast<int>(g.averages.subset_names.size());
}

std::string indent(const Gradebook& g) {
  return std::string(report_indent(subset_count(g)), ' ');
}

// SCREEN #6; false for "Abort " (the averages are dropped).
bool prepare_printer(Gradebook& g) {
  g.screen.clear();
  g.console.beep();
  const auto choice = ask<PrintChoice>(g, " SCREEN #6 ",
                                       {" Make sure printer is on and paper set at top of form.",
                                        "Print Continuously  ", "Pause Between Pages ", "Abort "});
  if (choice == PrintChoice::kAbortPrinting) {
    // average_report returns early after this, so the reset at its own end is not reached.
    g.report_mode = ReportMode::kNone;
    return false;
  }
  g.pause_between_pages = choice == PrintChoice::kPauseBetweenPages;
  g.console.printer().set_width(81);
  return true;
}

void write_class_average(Gradebook& g) {
  g.screen.write(std::string(40, ' ') + "TOTAL CLASS AVERAGE ");
  if (const std::optional<double> average = class_average(g.averages)) {
    g.screen.write(con::format_number(kTotalAverageFormat, *average));
  }
}

void draw_report_page(Gradebook& g, int section) {
  g.screen.clear();
  for (int line = 1; line <= 3; ++line) {
    g.screen.write(report_header_line(g, line));
    g.screen.line_end();
  }
  for (int r = 1; r <= kRowsPerSection; ++r) {
    // A skipped student leaves no gap: the next valid name moves up a row. Three header lines, 20
    // students and the class average reach row 24 at most.
    if (!valid_name(name_cell(g, section, r))) continue;
    g.screen.write_glyphs(report_student_line(g, student_at(section, r)));
    g.screen.line_end();
  }
  if (section == g.averages.last_section) write_class_average(g);
}

// The first section of a sheet with its sheet top and header lines, the second from row 4.
void print_report_page(Gradebook& g, int section) {
  // A full sheet is 10 lines of sheet top, rows 1-23, rows 4-24 (21 lines) and 12 lines to end it:
  // 66. When the last section opens a sheet, row 24 is needed too, as the class average stands
  // there below 20 valid names.
  if (section % 2 == 1) {
    sheet_top(g, std::string(36, ' ') + g.class_name);
    print_screen_rows(g, 1, section == g.averages.last_section ? 24 : 23);
  } else {
    print_screen_rows(g, 4, 24);
    end_sheet(g, 12);
  }
}

}  // namespace

int report_indent(int subset_count) {
  // With 5 names the formula gives 24 and is capped; 6 names give 18 and 9 give 0, which keeps the
  // widest line at 80 characters.
  return std::min(20, 6 * (9 - subset_count));
}

std::string report_header_line(const Gradebook& g, int line) {
  const int n = subset_count(g);
  // 18 for the name, 6 for each subset, 2 for "||" and 6 for the total.
  if (line == 3) return indent(g) + std::string(6 * n + 26, '-');
  // In a student line the name and "||" also take 20 characters, so the last heading stands right
  // above the totals.
  std::string text = indent(g) + std::string(20, ' ');
  for (const std::string& subset_name : g.averages.subset_names) {
    std::string name = line == 1 ? subset_name : " Avg  ";
    blank_zero_chars(name, kCellWidth);
    text += con::format_text(kSubsetTemplate, name);
  }
  return text + (line == 1 ? " TOTAL" : "  AVG ");
}

std::string report_student_line(const Gradebook& g, int k) {
  std::string name = student_name(g, k);
  blank_zero_chars(name, kNameWidth);
  std::string text = indent(g) + con::format_text(kNameTemplate, name + "  ");
  const StudentAverages& student = g.averages.students[k];
  for (const std::optional<double>& average : student.subsets) {
    // Blanks as wide as the number keep the later columns in place when there is no average.
    text += "|" + (average ? con::format_number(kSubsetAverageFormat, *average) : "     ");
  }
  const std::optional<double>& total = student.total;
  return text + "||" + (total ? con::format_number(kTotalAverageFormat, *total) : "      ");
}

void average_report(Gradebook& g) {
  const PrintJob job(g);
  try {
    if (g.report_mode == ReportMode::kPrinter && !prepare_printer(g)) {
      redraw_sheet(g);
      return;
    }
    // The first page is drawn whatever last_section holds.
    for (int s = 1; s == 1 || s <= g.averages.last_section; ++s) {
      draw_report_page(g, s);
      if (g.report_mode == ReportMode::kScreen) con::key_pause(g.console, true, g.key, true, 25, 1);
      if (g.report_mode == ReportMode::kPrinter) print_report_page(g, s);
    }
    // All of it on paper while report_mode still says whose printer error it would be.
    g.console.printer().flush();
    g.screen.clear();
    g.report_mode = ReportMode::kNone;
  } catch (const PrintingEnded&) {
    // Stopped at a printing prompt, which has cleared the screen and report_mode.
  }
  redraw_sheet(g);
}

}  // namespace gb
