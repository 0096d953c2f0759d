// The Calculate command (F2): the subset names typed on SCREEN #4, the output choice on
// SCREEN #5, and the weighted sums of every student over all grade columns of all pages,
// read from the marks file (a total cumulative average and one per subset name).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "gradebook/state.h"

namespace gb {

// F2: SCREEN #4 and SCREEN #5 (Esc in a box or "Abort   " goes back to the sheet without
// saving), then the save (flushed to storage before the calculation starts), the calculation
// and the average report (screen or printer). Ends with the grade sheet drawn again. Errors go
// to the recovery handler, and the top level sets report_mode back to kNone unless the handler
// restarts the report from its printer screen.
void calculate_command(Gradebook& g);

// last_section: the highest section holding a valid name in sheet_cells, 0 when none does.
void find_last_section(Gradebook& g);

// The number of students the calculation looks at: those of section 1, then of sections 2 to
// last_section.
int students_considered(const Gradebook& g);

// Clears the sums, the class-average sums and the subset names.
void clear_averages(Gradebook& g);

// What the passes over the marks file show as they go, each part optional: subset_pass(j)
// as the pass of subset name j begins, total_pass() as the total pass begins, and
// total_record(r) before record r of the total pass is read.
struct CalculationProgress {
  std::function<void(int)> subset_pass;
  std::function<void()> total_pass;
  std::function<void(long)> total_record;
};

// The calculation itself, with no output of its own: sets the four sums from every record of
// the marks file (opened and closed again here), for subset_names 1 to subset_count and the
// students of sections 1 to last_section (find_last_section first). One pass per subset
// name takes students with a valid name and a grade whose first character is not a blank or
// character 0 in columns whose "Mark Based on" (zero characters as blanks) equals the name;
// then the total pass over every column takes students whose name is not empty and does not
// begin with character 0, and a grade that is neither five blanks nor five zero characters.
// Each grade counts with the number at its front times the column's weight (text-to-number).
// Raises the run-time errors of the file services.
void sum_marks(Gradebook& g, const CalculationProgress& progress = {});

// Student k's average over the columns of subset name j (1-subset_count), or over every
// column, from the sums: the weighted sum over the sum of the weights; nothing when the
// weights sum to 0 (no grade counted).
std::optional<double> subset_average(const Gradebook& g, int j, int k);
std::optional<double> total_average(const Gradebook& g, int k);

// sum_marks with its progress on the screen (the "Calculating ..." line of each subset name
// on row 11 and one dot per column of the total pass from column 55), then the bell.
void calculate_averages(Gradebook& g);

}  // namespace gb
