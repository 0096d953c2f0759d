#include "gradebook/startup/recovery.h"

#include <algorithm>
#include <optional>

#include "console/key_pause.h"
#include "console/numbers.h"
#include "gradebook/classfiles/class_files.h"
#include "gradebook/reports/printing.h"
#include "gradebook/sheet/dialog.h"
#include "gradebook/startup/exit_menu.h"
#include "gradebook/startup/start_up.h"

namespace gb {

namespace {

bool is_one_of(int number, std::initializer_list<int> numbers) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

Place printer_not_ready(Gradebook& g) {
  g.console.beep();
  show_dialog(g, " PRINTER IS NOT READY ", {"OK "});
  if (g.printing_stopped) {
    // The line end of a row the user had stopped the printing in: that printing is over, so
    // the grade sheet comes back instead of a printer screen asking to print again.
    g.printing_stopped = false;
    return Place::kPrintingOver;
  }
  return g.report_mode == ReportMode::kPrinter ? Place::kAverageReport : Place::kPrintCommand;
}

Place file_not_found(Gradebook& g) {
  g.screen.locate(25, 1);
  g.screen.write("FILE NOT FOUND");
  g.files.close_all();
  g.console.beep();
  con::key_pause(g.console, true, g.key, true, 25, 40);
  leave_class(g);
  return Place::kClassSelection;
}

// Whether the marks file holds every record of current_page.
bool page_on_disk(Gradebook& g) {
  const std::optional<long> size = g.files.size_of_file(class_file(g, kMarksExtension));
  return size && *size >= static_cast<long>(kMarksRecordLength) *
                              record_of(g.current_page, kColumnsPerPage);
}

// The page whose writing filled the disk is dropped from the header; a class never gets a
// header below page 1, which it could not be opened with. A page the marks file holds whole
// did not fill the disk (the scratch file of the sort did, for one): dropping it would leave
// saved grades outside the class, so the header stays as it is.
void drop_last_page(Gradebook& g) {
  if (page_on_disk(g)) return;
  try {
    write_header(g, std::max(1, g.page_count - 1), std::max(1, g.current_page - 1));
    g.files.sync_all();
  } catch (const con::RuntimeError&) {
    // Still no room: the header keeps its last complete contents.
  }
}

// The choices of the disk-full box.
enum class DiskFullChoice { kExitTallowaybook = 1, kLoadAnotherFile };

Place disk_full(Gradebook& g) {
  g.files.close_all();
  const auto choice =
      ask<DiskFullChoice>(g, " Disk is Full! ",
                          {" Some data might have been lost.", " Remove old files from disk, or",
                           " copy class file to another disk", " with more space.  Use  DOS 'COPY'",
                           " command.", " ", "Exit Tallowaybook", "Load another file"});
  drop_last_page(g);
  if (choice == DiskFullChoice::kExitTallowaybook) {
    end_program(g);
    return Place::kEnd;
  }
  leave_class(g);
  return Place::kClassSelection;
}

Place disk_box(Gradebook& g, int number) {
  // The files the failed attempt opened are closed, so the repeat can open them again.
  try {
    g.files.close_all();
  } catch (const con::RuntimeError&) {
    // An unfinished output file keeps its old contents; the repeat writes it again.
  }
  show_dialog(
      g, number == con::kPermissionDenied ? " Disk write protected " : " Disk drive not ready ",
      {"OK "});
  if (g.class_selecting) return Place::kClassSelection;
  if (g.file_phase == FilePhase::kLoad) return Place::kRepeatLoad;
  if (g.file_phase == FilePhase::kSave) return Place::kRepeatSave;
  return Place::kClassSelection;
}

}  // namespace

Place ProgramRecovery::recover(Gradebook& g, int number) {
  using namespace con;
  const bool not_found = is_one_of(number, {kFileNotFound, kPathNotFound});
  if (not_found && g.class_selecting) {
    g.screen.write_line("No Files on Data Disk");
    return Place::kNextStatement;
  }
  g.screen.locate(25, 1);
  g.screen.write(std::string(68, ' '));
  g.screen.locate(25, 1);
  if (is_printer_error(number)) return printer_not_ready(g);
  if (not_found) return Place::kNotFound;
  if (number == kDeviceIO) return file_not_found(g);
  if (is_one_of(number, {kBadFileNumber, kBadFileName, kPathFileAccess})) {
    return end_program_on_error(g,
                                {"IMPROPER FILE NAME     Program Terminated" + int_text(number)});
  }
  if (is_one_of(number, {kDiskFull, kTooManyFiles})) return disk_full(g);
  if (number == kInputPastEnd) {
    return end_program_on_error(g, {"Input Past End     Program Terminanted"});
  }
  if (is_one_of(number, {kPermissionDenied, kDiskNotReady})) return disk_box(g, number);
  g.console.beep();
  return end_program_on_error(
      g, {"An unrecoverable error has occured.", "", "ERROR " + int_text(number)});
}

}  // namespace gb
