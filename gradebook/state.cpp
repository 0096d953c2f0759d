#include "gradebook/state.h"

#include <string>

namespace gb {

void SheetCells::out_of_range() {
  throw std::out_of_range("sheet_cells index");
}

void SheetCells::clear() {
  for (auto& cell : cells_) cell.clear();
}

Gradebook::Gradebook(con::Console& the_console, con::Files& the_files)
    : console(the_console), screen(the_console.screen()), files(the_files) {}

Place recover_from(Gradebook& g, const con::RuntimeError& error) {
  if (g.hooks.recover == nullptr) {
    throw std::logic_error("tallowaybook: run-time error " + std::to_string(error.number()) + " (" +
                           error.what() + ") with no error recovery installed");
  }
  return g.hooks.recover(g, error.number());
}

}  // namespace gb
