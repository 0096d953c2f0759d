// The Calculate command (F2): the subset names typed on SCREEN #4, the output choice on
// SCREEN #5, then the averages of the class as saved (model/averages.h), computed with their
// progress on the screen, and their report.
#pragma once

#include <string>
#include <vector>

#include "gradebook/state.h"

namespace gb {

// F2: SCREEN #4 and SCREEN #5 (Esc in a box or "Abort   " goes back to the sheet without
// saving), then the save (flushed to storage before the calculation starts), the calculation
// and the average report (screen or printer). Ends with the grade sheet drawn again. Errors go
// to the recovery handler, and the top level sets report_mode back to kNone unless the handler
// restarts the report from its printer screen.
void calculate_command(Gradebook& g);

// Sets g.averages to the averages for `subset_names` (five characters each) of the class as
// saved (saved_class_image), then shows the calculation's progress (the "Calculating ..."
// line of each subset name on row 11 and one dot per grade column from column 55) and sounds
// the bell. Raises the run-time errors of reading the marks file.
void calculate_averages(Gradebook& g, const std::vector<std::string>& subset_names);

}  // namespace gb
