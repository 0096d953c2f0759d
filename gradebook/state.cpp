#include "gradebook/state.h"

#include <string>

namespace gb {

int SheetCells::index(int row, int column, int half, int section) {
  if (row < 1 || row > 24 || column < 1 || column > 10 || half < 1 || half > 2 || section < 1 ||
      section > 5) {
    throw std::out_of_range("sheet_cells index");
  }
  return (((section - 1) * 2 + (half - 1)) * 10 + (column - 1)) * 24 + (row - 1);
}

std::string& SheetCells::operator()(int row, int column, int half, int section) {
  return cells_[index(row, column, half, section)];
}

const std::string& SheetCells::operator()(int row, int column, int half, int section) const {
  return cells_[index(row, column, half, section)];
}

void SheetCells::clear() {
  for (auto& cell : cells_) cell.clear();
}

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
