// console_probe: draws a known screen (every glyph, the colour pairs, a box in the
// bottom-right corner) and shows each key it reads as its character codes ("0+72" for Up),
// so the terminal tests can check the console layer against a real terminal. Ins switches
// the cursor between underline and block; Q ends the probe, ! ends it by an exception and
// # by abort(), to test that the terminal is restored on those ways out too.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "console/box_chars.h"
#include "console/colours.h"
#include "console/terminal.h"

namespace {

constexpr int kKeyRow = 15;
constexpr int kCursorRow = 16;

// Rows 1-8: the 256 codes, 32 to a row, from column 1, stored as they are (so the control
// codes show their pictures too).
void draw_glyphs(con::Screen& s) {
  s.set_colours(con::kLightGrey, con::kBlack);
  for (int code = 0; code < 256; ++code)
    s.put_cell(code / 32 + 1, code % 32 + 1, static_cast<uint8_t>(code));
  for (int r = 1; r <= 8; ++r) {
    s.locate(r, 41);
    s.write("codes " + std::to_string((r - 1) * 32) + " to " + std::to_string(r * 32 - 1));
  }
}

// A two-digit label for colour n at column 1 + 3 * index of the row.
void label(con::Screen& s, int row, int index, int n) {
  s.locate(row, 1 + 3 * index);
  s.write((n < 10 ? "0" : "") + std::to_string(n));
}

// Row 10 foregrounds 0-15 on black, row 11 backgrounds 0-15 under white, row 12 the
// blinking foregrounds 16-31 on red, row 13 the heading and alarm pairs.
void draw_colours(con::Screen& s) {
  for (int n = 0; n < 16; ++n) {
    s.set_colours(n, con::kBlack);
    label(s, 10, n, n);
    s.set_colours(con::kBrightWhite, n);
    label(s, 11, n, n);
    s.set_colours(n + con::kBlink, con::kRed);
    label(s, 12, n, n + con::kBlink);
  }
  s.set_colours(con::kBlack, con::kBrightWhite);
  s.locate(13, 1);
  s.write("HEADING");
  s.set_colours(con::kBrightWhite + con::kBlink, con::kRed);
  s.locate(13, 11);
  s.write("ALARM");
  s.set_colours(con::kLightGrey, con::kBlack);
}

// A double-line box on rows 21-25, columns 61-80; its corner is the bottom-right cell.
void draw_box(con::Screen& s) {
  s.set_colours(con::kYellow, con::kBlue);
  const std::string rule(18, con::kDoubleHorizontal);
  const std::string inside(18, ' ');
  s.locate(21, 61);
  s.write(con::kDoubleTopLeft + rule + con::kDoubleTopRight);
  for (int r = 22; r <= 24; ++r) {
    s.locate(r, 61);
    s.write(con::kDoubleVertical + inside + con::kDoubleVertical);
  }
  s.locate(23, 63);
  s.write("bottom-right box");
  s.locate(25, 61);
  s.write(con::kDoubleBottomLeft + rule);
  s.locate(25, 80);
  s.write(std::string(1, con::kDoubleBottomRight));  // with stay: the screen must not scroll
  s.set_colours(con::kLightGrey, con::kBlack);
}

// "0+72" for Up, "97" for a.
std::string codes_of(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (!out.empty()) out += '+';
    out += std::to_string(static_cast<unsigned char>(c));
  }
  return out;
}

void show_key(con::Screen& s, int count, const std::string& key, bool block) {
  s.locate(kCursorRow, 1);
  s.write(block ? "Cursor: block    " : "Cursor: underline");
  s.locate(kKeyRow, 1);
  s.write(std::string(40, ' '));
  s.locate(kKeyRow, 1);
  s.write(count == 0 ? "Press keys:" : "Key " + std::to_string(count) + ": " + codes_of(key));
  s.locate(kKeyRow, s.column() + 1, 1, block ? 0 : 7, 7);
}

int probe(con::Console& console) {
  con::Screen& s = console.screen();
  s.set_text_mode();
  s.set_colours(con::kLightGrey, con::kBlack);
  s.clear();
  draw_glyphs(s);
  draw_colours(s);
  s.locate(18, 1);
  s.write("Ins: cursor shape   Q: quit");
  draw_box(s);
  bool block = false;
  show_key(s, 0, "", block);
  for (int count = 1;; ++count) {
    const std::string key = console.wait_key();
    if (key == "Q") break;
    if (key == "!") throw std::runtime_error("probe failure");
    if (key == "#") std::abort();
    if (key == con::kKeyIns) block = !block;
    show_key(s, count, key, block);
  }
  s.set_colours(con::kLightGrey, con::kBlack);
  s.clear();
  s.write_line("Probe ended");
  return 0;
}

}  // namespace

int main() {
  return con::run_on_terminal(con::system_file_system(), probe);
}
