/*
 * Both higher-level helpers go through write_at, which moves the cursor before it writes.
 */
#include "testkit/shell/draw.h"

namespace kestro {

void write_at(con::Screen& screen, int row, int col, std::string_view text) {
  screen.locate(row, col);
  screen.write(text);
}

void blank_at(con::Screen& screen, int row, int col, int count) {
  // count must not be negative: std::string takes it as an unsigned size, and would throw.
  write_at(screen, row, col, std::string(count, ' '));
}

void write_heading(con::Screen& screen, int row, int col, std::string_view title) {
  screen.set_colours(con::kBlack, con::kBrightWhite);
  write_at(screen, row, col,
           glyph(con::kDoubleVertical) + std::string(title) + glyph(con::kDoubleVertical));
  screen.set_colours(con::kBrightWhite, con::kBlack);
}

}  // namespace kestro
