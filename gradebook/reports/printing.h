// Printing from the screen: the copy of screen rows to the printer with the line characters
// translated, the sheet top, and the two prompts of a printing (a new sheet of paper, and
// continue or abort after Esc). Shared by the average report and the printing of the whole
// gradebook; which of the two is printing is told by report_mode (kPrinter the report, kNone
// the book).
#pragma once

#include <string>

#include "gradebook/state.h"

namespace gb {

// The choices of the printer screens SCREEN #6 and SCREEN #7, in the order they are shown.
enum class PrintChoice { kPrintContinuously = 1, kPauseBetweenPages, kAbortPrinting };

// Raised when the user ends a printing at one of the prompts (after the position and the
// report mode have been put back); the command that prints catches it and draws the grade
// sheet again.
struct PrintingEnded {};

// One print job: the printer file is closed when the job ends however it ends, so that the
// next job opens PRINTER.TXT again (and finds it anew when it was printed and removed). A job
// that ends on an error or a signal has what the printer gathered written first, as far as it
// can be; one that ends as it should flushes the printer itself, to have a failure told.
class PrintJob {
 public:
  explicit PrintJob(Gradebook& g) : g_(g) {}
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

 private:
  Gradebook& g_;
};

// The printer's error numbers (device time-out, device fault, out of paper, unavailable).
bool is_printer_error(int number);

// The character printed for screen character `ch`: the top corners and the horizontal line
// as "_", the vertical line as "|", character 0 (a cell never written) and the other control
// codes as a blank.
char printed_char(uint8_t ch);

// Copies screen rows first_row to last_row to the printer, 80 characters and a line end each.
// Between characters it reads a key without waiting: Esc brings up continue_printing_prompt, other
// keys are dropped. When the user aborts there, the row is ended with a line end and PrintingEnded
// is raised. Printer errors are raised as RuntimeError.
void print_screen_rows(Gradebook& g, int first_row, int last_row);

// `n` empty printer lines.
void empty_lines(Gradebook& g, int n);

// The top of a printed sheet: 5 empty lines, `heading`, 4 empty lines.
void sheet_top(Gradebook& g, const std::string& heading);

// After the last line of a sheet: new_sheet_prompt with pause_between_pages, otherwise
// `fill` empty lines.
void end_sheet(Gradebook& g, int fill);

// The box " Place a new sheet of paper in the printer ": "Continue" returns; "Abort" sounds
// the bell, ends the printing (end_printing) and raises PrintingEnded.
void new_sheet_prompt(Gradebook& g);

// The untitled box "Continue Printing" / "Abort": "Abort" ends the printing (end_printing) and
// sets printing_stopped; both return.
void continue_printing_prompt(Gradebook& g);

// Ends a printing that the user stopped: for the whole gradebook (report_mode kNone)
// back_to_saved_page; for the average report (kPrinter) the screen cleared and report_mode
// back to kNone.
void end_printing(Gradebook& g);

// The end of a printing of the whole gradebook, stopped or finished: printing_section to 0 and
// the page and section saved when it began (saved_page, saved_section) loaded again.
void back_to_saved_page(Gradebook& g);

}  // namespace gb
