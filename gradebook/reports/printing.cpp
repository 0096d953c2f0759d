#include "gradebook/reports/printing.h"

#include "console/errors.h"
#include "console/keys.h"
#include "gradebook/classfiles/class_files.h"
#include "gradebook/sheet/dialog.h"

namespace gb {

PrintJob::~PrintJob() {
  g_.console.printer().close();
}

bool is_printer_error(int number) {
  return number == con::kDeviceTimeout || number == con::kDeviceFault ||
         number == con::kOutOfPaper || number == con::kDeviceUnavailable;
}

char printed_char(uint8_t ch) {
  switch (ch) {
    case 218:  // top left corner
    case 191:  // top right corner
    case 196:  // horizontal line
      return '_';
    case 179:  // vertical line
      return '|';
    default:
      // Character 0 is a cell never written; the other control codes come only from damaged
      // class files and would break the printed lines.
      return ch < 32 ? ' ' : static_cast<char>(ch);
  }
}

void print_screen_rows(Gradebook& g) {
  con::Printer& printer = g.console.printer();
  std::string sent;  // the characters of the row not yet handed to the printer
  for (int row = g.dump_first_row; row <= g.dump_last_row && g.printing_stopped == 0; ++row) {
    for (int col = 1; col <= con::kCols; ++col) {
      sent.push_back(printed_char(g.screen.read_cell(row, col)));
      if (g.console.read_key() != con::kKeyEsc) continue;
      printer.write(sent);  // the row so far is on paper before the box comes up
      sent.clear();
      continue_printing_prompt(g);
      if (g.printing_stopped == 1) break;
    }
    printer.write(sent);
    sent.clear();
    printer.line_end();
  }
  if (g.printing_stopped == 1) {
    g.printing_stopped = 0;
    throw PrintingEnded{};
  }
}

void print_rows(Gradebook& g, int first, int last) {
  g.dump_first_row = first;
  g.dump_last_row = last;
  print_screen_rows(g);
}

void empty_lines(Gradebook& g, int n) {
  for (int i = 0; i < n; ++i) g.console.printer().line_end();
}

void sheet_top(Gradebook& g, const std::string& heading) {
  empty_lines(g, 5);
  g.console.printer().write(heading);
  g.console.printer().line_end();
  empty_lines(g, 4);
}

void end_sheet(Gradebook& g, int fill) {
  if (g.pause_between_pages == 1) {
    new_sheet_prompt(g);
  } else {
    empty_lines(g, fill);
  }
}

void new_sheet_prompt(Gradebook& g) {
  if (ask(g, " Place a new sheet of paper in the printer ", {"Continue", "Abort"}) == 1) return;
  g.console.beep();
  end_printing(g);
  throw PrintingEnded{};
}

void continue_printing_prompt(Gradebook& g) {
  if (ask(g, "", {"Continue Printing", "Abort"}) == 1) return;
  end_printing(g);
  g.printing_stopped = 1;
}

void end_printing(Gradebook& g) {
  if (g.report_mode == 0) {
    back_to_saved_page(g);
  } else if (g.report_mode == 1) {
    g.screen.clear();
    g.report_mode = 0;
  }
}

void back_to_saved_page(Gradebook& g) {
  g.printing_section = 0;
  g.current_page = g.saved_page;
  g.current_section = g.saved_section;
  load_class_page(g);
}

}  // namespace gb
