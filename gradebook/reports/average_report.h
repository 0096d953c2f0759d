// The average report of g.averages: one page per section (three header lines, one line per
// student with a valid name, the TOTAL CLASS AVERAGE after the last section), held on the
// screen until a key is pressed, or copied from the screen to the printer two sections to a
// 66-line sheet.
#pragma once

#include <string>

#include "gradebook/state.h"

namespace gb {

// The blanks in front of every report line: 6 * (9 - subset_count), at most 20.
int report_indent(int subset_count);

// The three header lines (1-3) and the line of student k (1-100) of g.averages, without line
// ends.
std::string report_header_line(const Gradebook& g, int line);
std::string report_student_line(const Gradebook& g, int k);

// The report after the calculation, for report_mode kScreen or kPrinter (from its printer
// screen SCREEN #6). Ends with report_mode kNone and the grade sheet drawn again.
// Printer errors are raised with report_mode still kPrinter, so that after one the report can be
// started again from SCREEN #6 by calling this once more.
void average_report(Gradebook& g);

}  // namespace gb
