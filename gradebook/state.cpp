#include "gradebook/state.h"

namespace gb {

void SheetCells::out_of_range() {
  throw std::out_of_range("sheet_cells index");
}

void SheetCells::clear() {
  for (auto& cell : cells_) cell.clear();
}

Gradebook::Gradebook(con::Console& the_console, con::Files& the_files, ErrorRecovery& the_recovery)
    : console(the_console),
      screen(the_console.screen()),
      files(the_files),
      recovery(the_recovery) {}

}  // namespace gb
