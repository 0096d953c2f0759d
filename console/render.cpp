#include "console/render.h"

#include <array>

#include "console/cp437.h"

namespace con {

namespace {

// The PC palette in order 0-15 (black, blue, green, cyan, red, magenta, brown, light grey and
// their bright forms), as the VGA shows it.
constexpr std::array<uint32_t, 16> kVga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// PC colour 0-7 to the ANSI colour number (the PC puts blue at 1, ANSI puts red there).
constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

void append_rgb(std::string& out, int base, uint32_t rgb) {
  out += ';' + std::to_string(base) + ";2;" + std::to_string(rgb >> 16) + ';' +
         std::to_string((rgb >> 8) & 0xFF) + ';' + std::to_string(rgb & 0xFF);
}

std::string cursor_to(int row, int col) {
  return "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
}

// Sends the cells that differ from what the terminal shows.
void render_cells(std::string& out, TermState& term, const Page& page, ColourMode mode) {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const Cell& want = page[r][c];
      Cell& have = term.cells[r][c];
      if (term.valid && have == want) continue;
      if (term.row != r + 1 || term.col != c + 1) out += cursor_to(r + 1, c + 1);
      if (term.pen != want.attr) {
        out += colour_codes(want.attr, mode);
        term.pen = want.attr;
      }
      out += cp437_glyph(want.ch);
      have = want;
      term.row = r + 1;
      // After the last column terminals differ (auto-wrap is off): position unknown.
      term.col = c + 1 < kCols ? c + 2 : 0;
    }
  }
}

void render_cursor(std::string& out, TermState& term, const Cursor& cursor) {
  const int visible = cursor.visible ? 1 : 0;
  if (visible && (term.row != cursor.row || term.col != cursor.col)) {
    out += cursor_to(cursor.row, cursor.col);
    term.row = cursor.row;
    term.col = cursor.col;
  }
  const int shape = cursor_style(cursor.start, cursor.stop);
  if (visible && term.shape != shape) {
    out += "\x1b[" + std::to_string(shape) + " q";
    term.shape = shape;
  }
  if (term.visible != visible) {
    out += visible ? "\x1b[?25h" : "\x1b[?25l";
    term.visible = visible;
  }
}

}  // namespace

int cursor_style(int start, int stop) {
  return stop - start >= 3 || start > stop ? 1 : 3;
}

std::string colour_codes(uint8_t attr, ColourMode mode) {
  const int fore = attr_fore(attr);
  const int back = attr_back(attr);
  std::string out = "\x1b[0";
  switch (mode) {
    case ColourMode::kTrueColour:
      append_rgb(out, 38, kVga[fore]);
      append_rgb(out, 48, kVga[back]);
      break;
    case ColourMode::kStandard:
      out += ';' + std::to_string((fore >= 8 ? 90 : 30) + kAnsi[fore & 7]);
      out += ';' + std::to_string(40 + kAnsi[back]);
      break;
    case ColourMode::kMonochrome:
      if (fore >= 8) out += ";1";
      if (back != 0) out += ";7";  // a light background shows as reverse video
      break;
  }
  if (attr_blink(attr)) out += ";5";
  return out + 'm';
}

std::string render(TermState& term, const Page& page, const Cursor& cursor, ColourMode mode) {
  std::string out;
  if (!term.valid) {
    out += "\x1b[0m\x1b[H\x1b[2J";  // also blanks whatever lies beyond 80 x 25
    term.pen = -1;
    term.row = 1;
    term.col = 1;
  }
  render_cells(out, term, page, mode);
  term.valid = true;
  render_cursor(out, term, cursor);
  return out;
}

}  // namespace con
