#include "testkit/shell/draw.h"

namespace kestro {

void write_at(con::Screen& screen, int row, int col, std::string_view text) {
  screen.locate(row, col);
  screen.write(text);
}

void blank_at(con::Screen& screen, int row, int col, int count) {
  write_at(screen, row, col, std::string(count, ' '));
}

void write_heading(con::Screen& screen, int row, int col, std::string_view title) {
  screen.set_colours(0, 15);
  write_at(screen, row, col, glyph(186) + std::string(title) + glyph(186));
  screen.set_colours(15, 0);
}

}  // namespace kestro
