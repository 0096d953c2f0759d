/*
 * Binds the shared state to the console, files and recovery handler it is given, all held by
 * reference, and supplies the sheet cells' and keyboard's out-of-line helpers.
 */
#include "gradebook/state.h"

#include "console/key_pause.h"
#include "console/keys.h"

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

void discard_type_ahead(Gradebook& g) {
  const bool esc = con::discard_type_ahead(g.console, g.key, con::kKeyEsc);
  // Or-ed in, so a later discard without an Esc keeps an earlier one.
  if (g.printing_section > 0) g.esc_typed_ahead = g.esc_typed_ahead || esc;
}

}  // namespace gb
