// The Calculate command (F2): the subset names typed on SCREEN #4, the output choice on
// SCREEN #5, and the weighted sums of every student over all grade columns of all pages,
// read from the marks file (a total cumulative average and one per subset name).
#pragma once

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

// Reads every record of the marks file and builds the sums: one pass per subset name, taking
// students with a valid name and a grade whose first character is not a blank or
// character 0 in columns whose "Mark Based on" equals the name; then the total pass over every
// column, taking students whose name is not empty and does not begin with character 0, and a
// grade that is neither five blanks nor five zero characters. Each grade counts with the
// number at its front times the column's weight (text-to-number). Shows the progress on the
// screen (the "Calculating ..." line and one dot per column), sounds the bell at the end.
void calculate_averages(Gradebook& g);

}  // namespace gb
