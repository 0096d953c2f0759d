/*
 * Holds the parts of the shared state that need no inlining: the cell index failure, emptying the
 * cells, construction, and the hand-over of run-time errors to the installed handler.
 */
#include "gradebook/state.h"

#include <string>

namespace gb {

void SheetCells::out_of_range() {
  throw std::out_of_range("sheet_cells index");
}

void SheetCells::clear() {
  for (auto& cell : cells_) cell.clear();
}

// Only references are kept, so console and files must outlive the Gradebook.
Gradebook::Gradebook(con::Console& console, con::Files& files)
    : console(console), screen(console.screen()), files(files) {}

Place recover_from(Gradebook& g, const con::RuntimeError& error) {
  if (g.hooks.recover == nullptr) {
    throw std::logic_error("tallowaybook: run-time error " + std::to_string(error.number()) + " (" +
                           error.what() + ") with no error recovery installed");
  }
  return g.hooks.recover(g, error.number());
}

}  // namespace gb
