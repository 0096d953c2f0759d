// The gradebook's single error-recovery handler: every run-time error from the end of
// start-up on comes here, and the error number, class_selecting, file_phase and report_mode
// decide what the user is told and where the program goes on.
#pragma once

#include "gradebook/state.h"

namespace gb {

// The program's error recovery, the one the Gradebook is given at the top. recover() answers
// error `number` on the screen and returns the place to go on at:
// - 53/76 during the "*.GRD" listing: "No Files on Data Disk", kNextStatement;
// - printer errors 24/25/27/68: " PRINTER IS NOT READY ", kAverageReport while report_mode
//   is kPrinter, else kPrintCommand; kPrintingOver (the grade sheet) when the user had just stopped
//   the printing (printing_stopped, which is cleared);
// - 53/76 otherwise (a missing header): kNotFound;
// - 57: "FILE NOT FOUND" and a key, kClassSelection;
// - 52/64/75: "IMPROPER FILE NAME     Program Terminated" and the number, kEnd;
// - 61/67: the disk-full box; the header then drops the last page (never below page 1)
//   unless the marks file holds all of it; kEnd or kClassSelection as the user chooses;
// - 62: "Input Past End     Program Terminanted", kEnd;
// - 70/71: the write-protect or not-ready box, then kClassSelection during class selection,
//   kRepeatLoad or kRepeatSave by file_phase;
// - anything else: "An unrecoverable error has occured." and the number, kEnd.
// Leaving the class for class selection sets the pages and the section back to 1.
class ProgramRecovery : public ErrorRecovery {
 public:
  Place recover(Gradebook& g, int number) override;
};

}  // namespace gb
