// The averages and printed reports: the Calculate command (F2) with the average report on the
// screen or the printer, and the Print command (F3) that prints the whole gradebook.
#pragma once

#include "gradebook/state.h"

namespace gb {

// F2 on the grade sheet. Returns to the key loop, which goes on at the cell under the cursor.
// Not built yet: returns at once and changes nothing.
void calculate_command(Gradebook& g);

// F3 on the grade sheet. Returns to the key loop, which goes on at the cell under the cursor.
// Not built yet: returns at once and changes nothing.
void print_command(Gradebook& g);

// After a printer error while an average report is printed: the report again from its
// printer screen (SCREEN #6); returns to the key loop. Not built yet: redraws the sheet.
void restart_average_report(Gradebook& g);

// After a printer error while the gradebook is printed: the Print command again from
// SCREEN #7, keeping saved_page and saved_section; returns to the key loop. Not built yet:
// redraws the sheet.
void restart_print_command(Gradebook& g);

}  // namespace gb
