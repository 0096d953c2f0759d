/*
 * Offers the ways off the sheet: both exits save and flush before anything is closed or reset, so
 * a save that throws leaves the class open. The returned Place tells the caller where to go on,
 * and an empty result means editing continues.
 */
#include "gradebook/startup/exit_menu.h"

#include "gradebook/classfiles/class_files.h"
#include "gradebook/sheet/dialog.h"
#include "gradebook/startup/start_up.h"

namespace gb {

namespace {

// The choices of SCREEN #8, in the order they are shown.
enum class ExitMenuChoice { kLoadAnotherClass = 1, kExitToDos, kReturnToFile };

}  // namespace

std::optional<Place> exit_menu(Gradebook& g) {
  const auto choice = ask<ExitMenuChoice>(
      g, " SCREEN #8 ",
      {"Load Another Class File  ", "Exit TALLOWAYBOOK to DOS ", "Return to Present File   "});
  if (choice == ExitMenuChoice::kReturnToFile) return std::nullopt;
  save_class_page(g);
  g.files.sync_all();
  if (choice == ExitMenuChoice::kExitToDos) {
    end_program(g);
    return Place::kEnd;
  }
  g.files.close_all();
  g.screen.clear();
  leave_class(g);
  for (auto* layout : {&g.grid_top, &g.grid_rows, &g.grid_left, &g.grid_across, &g.grid_width}) {
    *layout = {};
  }
  g.sheet_cells.clear();
  return Place::kOpeningScreen;
}

void leave_class(Gradebook& g) {
  // While this is false, end_on_request does not try to save a class.
  g.class_open = false;
  g.page_count = 1;
  g.current_page = 1;
  g.current_section = 1;
}

}  // namespace gb
