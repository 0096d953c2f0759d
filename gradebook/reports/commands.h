// The averages and printed reports as the program's top level runs them: the Calculate
// command (F2) with the average report on the screen or the printer, the Print command (F3)
// that prints the whole gradebook, and the two restarts of the error recovery after a printer
// error.
#pragma once

#include "gradebook/reports/average_report.h"
#include "gradebook/reports/averages.h"
#include "gradebook/reports/print_command.h"
