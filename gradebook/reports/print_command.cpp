#include "gradebook/reports/print_command.h"

#include "console/numbers.h"
#include "gradebook/classfiles/class_files.h"
#include "gradebook/classfiles/students.h"
#include "gradebook/reports/printing.h"
#include "gradebook/sheet/dialog.h"
#include "gradebook/sheet/grid.h"

namespace gb {

namespace {

// The first section of a sheet with its sheet top and column headers, the second from row 5.
void print_section(Gradebook& g, int page) {
  const int s = g.printing_section;
  if (s % 2 == 1) {
    sheet_top(g, print_heading(page, s));
    print_screen_rows(g, 1, 24);
  } else {
    print_screen_rows(g, 5, 24);
    end_sheet(g, 12);
  }
}

void print_pages(Gradebook& g) {
  const int last_page = g.page_count;
  for (int page = 1; page <= last_page; ++page) {
    g.current_page = page;
    load_class_page(g);
    const int last = last_section(g);
    for (g.printing_section = 1; g.printing_section <= last; ++g.printing_section) {
      show_section(g, g.printing_section);
      print_section(g, page);
    }
    if (last % 2 == 1) end_sheet(g, 32);  // the last sheet holds one section
    // A page's sheets at a time, in one write: 500 writes for a largest class, against 1,500
    // for a sheet at a time (measured at 1.9x and 2.1x the limit of the printing).
    g.console.printer().flush();
  }
}

// SCREEN #7 and the printing. `again` after a printer error, when the screen shows a sheet
// that was being printed: "Abort " then draws the user's page again.
void print_from_menu(Gradebook& g, bool again) {
  const auto choice = ask<PrintChoice>(g, " SCREEN #7 ",
                                       {" Print entire TALLOWAYBOOK for Class " + g.class_name,
                                        " Make sure printer is on and paper set at top of form.",
                                        " Press ESC to abort anytime during printing.", " ",
                                        "Print Continuously  ", "Pause Between Pages ", "Abort "});
  if (choice == PrintChoice::kAbortPrinting) {
    g.printing_section = 0;
    if (again) redraw_sheet(g);
    return;
  }
  g.pause_between_pages = choice == PrintChoice::kPauseBetweenPages;
  g.esc_typed_ahead = false;
  const PrintJob job(g);
  g.console.printer().set_width(81);
  save_class_page(g);
  g.files.sync_all();  // the page being edited is on the disk before the printing reads others
  try {
    const con::Files::KeepFilesOpen keep(g.files);  // every page is loaded in turn
    print_pages(g);
    g.console.printer().flush();  // the end of the job: all of it on paper
    back_to_saved_page(g);
  } catch (const PrintingEnded&) {
    // Stopped at a printing prompt, which has loaded the user's page again.
  }
  redraw_sheet(g);
}

}  // namespace

void print_command(Gradebook& g) {
  g.saved_page = g.current_page;
  g.saved_section = g.current_section;
  print_from_menu(g, false);
}

void restart_print_command(Gradebook& g) {
  // The sheet in memory is a page that was being printed; the user's page comes back first,
  // so that the save before the printing and "Abort " both find it.
  if (g.current_page != g.saved_page) {
    g.current_page = g.saved_page;
    load_class_page(g);
  }
  g.current_section = g.saved_section;
  print_from_menu(g, true);
}

std::string print_heading(int page, int section) {
  const char* halves = section == 1 ? ", 1 & 2" : section == 3 ? ", 3 & 4" : ", 5";
  return std::string(55, ' ') + "Page " + con::print_int(page) + halves;
}

}  // namespace gb
