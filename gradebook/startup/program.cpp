#include "gradebook/startup/program.h"

#include "gradebook/classfiles/class_files.h"
#include "gradebook/reports/commands.h"
#include "gradebook/sheet/grid.h"
#include "gradebook/sheet/key_loop.h"
#include "gradebook/sheet/navigation.h"
#include "gradebook/startup/exit_menu.h"
#include "gradebook/startup/recovery.h"
#include "gradebook/startup/start_up.h"

namespace gb {

namespace {

// Back on the grade sheet after a repeated load or save: drawn again, editing resumes.
Place resume_sheet(Gradebook& g) {
  redraw_sheet(g);
  return run_sheet(g);
}

Place run_place(Gradebook& g, Place place) {
  switch (place) {
    case Place::kOpeningScreen:
      opening_screen(g);
      return open_class(g);
    case Place::kNextStatement:
    case Place::kClassSelection:
      return open_class(g);
    case Place::kNotFound:
      return not_found_screen(g);
    case Place::kClassInUse:
      return class_in_use_screen(g);
    case Place::kRepeatLoad:
      load_class_page(g);
      return resume_sheet(g);
    case Place::kRepeatSave:
      save_class_page(g);
      return resume_sheet(g);
    case Place::kAverageReport:
      // report_mode is still kPrinter: the report starts again from its printer screen.
      average_report(g);
      return run_sheet(g);
    case Place::kPrintCommand:
      restart_print_command(g);
      return run_sheet(g);
    case Place::kPrintingOver:
      return resume_sheet(g);
    case Place::kEnd:
      break;
  }
  return Place::kEnd;
}

// The user asked the program to end. A class open on the sheet is saved first, unless the
// whole gradebook is being printed (the page being edited was saved when the printing began,
// and sheet_cells holds a page being printed).
void end_on_request(Gradebook& g) {
  std::string failure;
  if (g.class_open && g.printing_section == 0) {
    try {
      write_class_page(g);
      g.files.sync_all();
    } catch (const con::RuntimeError& e) {
      failure = "The class could not be saved: " + std::string(e.what());
    }
  }
  end_program(g);
  if (!failure.empty()) {
    g.screen.write_line(failure);
    g.exit_status = 1;
  }
}

// A command that a run-time error or a Resume ended is over: no printing is under way any
// more, and no average report unless the recovery starts the report again from its printer
// screen. An interrupt does not pass here: a printing it stops keeps printing_section, so the
// page being printed is not saved as the user's page when the program ends.
void end_command(Gradebook& g, Place next) {
  g.printing_section = 0;
  if (next != Place::kAverageReport) g.report_mode = ReportMode::kNone;
}

}  // namespace

Place run_sheet(Gradebook& g) {
  for (;;) {
    switch (edit_sheet(g)) {
      case SheetCommand::kCalculate:
        calculate_command(g);
        break;
      case SheetCommand::kPrint:
        print_command(g);
        break;
      case SheetCommand::kExitMenu:
        if (std::optional<Place> place = exit_menu(g)) return *place;
        break;
    }
    bounds_check(g);
  }
}

Place run_from(Gradebook& g, Place place) {
  try {
    return run_place(g, place);
  } catch (const con::RuntimeError& e) {
    Place next = g.recovery.recover(g, e.number());
    if (next == Place::kNextStatement) next = Place::kClassSelection;
    end_command(g, next);
    return next;
  } catch (const Resume& resume) {
    end_command(g, resume.place);
    return resume.place;
  }
}

int tallowaybook(con::Console& console) {
  con::Files files(console.file_system());
  ProgramRecovery recovery;
  Gradebook g(console, files, recovery);
  start_up(g);
  Place place = Place::kOpeningScreen;
  try {
    while (place != Place::kEnd) place = run_from(g, place);
  } catch (const con::Interrupted&) {
    end_on_request(g);
    // Saved: the program ends as one ended by the signal (128 + its number), as shells and
    // scripts expect; a class that could not be saved ends it with 1 instead.
    if (g.exit_status == 0) throw;
  }
  return g.exit_status;
}

}  // namespace gb
