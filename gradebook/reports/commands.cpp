/*
 * Each restart clears the field that marks its own output as running, then draws the sheet again.
 */
#include "gradebook/reports/commands.h"

#include "gradebook/sheet/grid.h"

namespace gb {

void calculate_command(Gradebook&) {}

void print_command(Gradebook&) {}

void restart_average_report(Gradebook& g) {
  g.report_mode = 0;
  redraw_sheet(g);
}

void restart_print_command(Gradebook& g) {
  g.printing_section = 0;
  redraw_sheet(g);
}

}  // namespace gb
