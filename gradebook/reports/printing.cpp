#include "gradebook/reports/printing.h"

#include <array>

#include "console/box_chars.h"
#include "console/errors.h"
#include "console/keys.h"
#include "gradebook/classfiles/class_files.h"
#include "gradebook/sheet/dialog.h"

namespace gb {

namespace {

// The choices of both printing prompts.
enum class PromptChoice { kContinue = 1, kAbort };

}  // namespace

PrintJob::~PrintJob() {
  g_.console.printer().close();
}

bool is_printer_error(int number) {
  return number == con::kDeviceTimeout || number == con::kDeviceFault ||
         number == con::kOutOfPaper || number == con::kDeviceUnavailable;
}

namespace {

// printed_char of each of the n cells from `cells` on, into `out`, for the 4.5 million
// characters of a largest book. The mapping is written here, one select per character
// replaced, and the function is kept out of line: so the compiler does 16 cells at a time.
// Inlined into its caller, or calling a function for each cell, the tests for several
// characters become a bit test, which it cannot do across cells. Character 0 is a cell never
// written; the other control codes come only from damaged class files and would break the
// printed lines.
[[gnu::noinline]] void printed_chars(const con::Cell* cells, int n, char* out) {
  const auto code = [](char c) { return static_cast<uint8_t>(c); };
  for (int i = 0; i < n; ++i) {
    const uint8_t ch = cells[i].ch;
    uint8_t p = ch < 32 ? uint8_t{' '} : ch;
    p = ch == code(con::kLineTopLeft) ? uint8_t{'_'} : p;
    p = ch == code(con::kLineTopRight) ? uint8_t{'_'} : p;
    p = ch == code(con::kLineHorizontal) ? uint8_t{'_'} : p;
    p = ch == code(con::kLineVertical) ? uint8_t{'|'} : p;
    out[i] = static_cast<char>(p);
  }
}

}  // namespace

char printed_char(uint8_t ch) {
  const con::Cell cell{ch};
  char printed = ' ';
  printed_chars(&cell, 1, &printed);
  return printed;
}

void print_screen_rows(Gradebook& g, int first_row, int last_row) {
  con::Printer& printer = g.console.printer();
  if (g.esc_typed_ahead && g.printing_section > 0) {
    g.esc_typed_ahead = false;
    continue_printing_prompt(g);  // before the first character, as an Esc read just then
  }
  for (int row = first_row; row <= last_row && !g.printing_stopped; ++row) {
    if (row < 1 || row > con::kRows) throw con::RuntimeError(con::kIllegalCall);
    // The keyboard is looked at after each character: the rest of the row is copied, and when
    // Esc was there after one of its characters, the characters up to it are printed and the
    // rest is copied again, from the screen as the box gives it back, once the box is
    // answered.
    for (int col = 1; col <= con::kCols;) {
      const con::Page& page = g.screen.page(g.screen.written_page());
      const int from = col;
      const int left = con::kCols - from + 1;
      char line[con::kCols];
      printed_chars(&page[row - 1][from - 1], left, line);
      const int esc_after = g.console.check_for_key_over(left, con::kKeyEsc);
      printer.write_chars(
          std::string_view(line, static_cast<size_t>(esc_after == 0 ? left : esc_after)));
      if (esc_after == 0) break;
      col = from + esc_after;
      continue_printing_prompt(g);  // the row so far is on paper before the box comes up
      if (g.printing_stopped) break;
    }
    printer.line_end();
  }
  if (g.printing_stopped) {
    // On paper while printing_stopped still tells the recovery that a failure here ends a
    // printing the user had stopped.
    printer.flush();
    g.printing_stopped = false;
    throw PrintingEnded{};
  }
}

void empty_lines(Gradebook& g, int n) {
  // Line ends given as such, not as text the printer looks through for them: a printing of a
  // largest book gives 75,000.
  for (int i = 0; i < n; ++i) g.console.printer().line_end();
}

void sheet_top(Gradebook& g, const std::string& heading) {
  empty_lines(g, 5);
  g.console.printer().write(heading);
  empty_lines(g, 5);
}

void end_sheet(Gradebook& g, int fill) {
  if (g.pause_between_pages) {
    new_sheet_prompt(g);
  } else {
    empty_lines(g, fill);
  }
}

void new_sheet_prompt(Gradebook& g) {
  g.console.printer().flush();  // the sheet is out before the box asks for a new one
  const auto choice =
      ask<PromptChoice>(g, " Place a new sheet of paper in the printer ", {"Continue", "Abort"});
  if (choice == PromptChoice::kContinue) return;
  g.console.beep();
  end_printing(g);
  throw PrintingEnded{};
}

void continue_printing_prompt(Gradebook& g) {
  g.console.printer().flush();  // what was printed before the Esc is on paper first
  if (ask<PromptChoice>(g, "", {"Continue Printing", "Abort"}) == PromptChoice::kContinue) return;
  end_printing(g);
  g.printing_stopped = true;
}

void end_printing(Gradebook& g) {
  if (g.report_mode == ReportMode::kNone) {
    back_to_saved_page(g);
  } else if (g.report_mode == ReportMode::kPrinter) {
    g.screen.clear();
    g.report_mode = ReportMode::kNone;
  }
}

void back_to_saved_page(Gradebook& g) {
  g.printing_section = 0;
  g.current_page = g.saved_page;
  g.current_section = g.saved_section;
  load_class_page(g);
}

}  // namespace gb
