// Small drawing helpers shared by kestro's screens: code page 437 characters by code, runs of
// one character, text written at a place, and the framed headings in black on light grey.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"

namespace kestro {

// The one-character text of code page 437 code `code` (0-255).
inline std::string glyph(int code) {
  return std::string(1, static_cast<char>(code));
}

// `count` copies of code `code`.
inline std::string repeat(int count, int code) {
  return std::string(count, static_cast<char>(code));
}

// Places the cursor at (row, col) and writes the text in the current colours, staying after it.
void write_at(con::Screen& screen, int row, int col, std::string_view text);

// Writes `count` blanks from (row, col) in the current colours.
void blank_at(con::Screen& screen, int row, int col, int count);

// A screen heading: at (row, col), in black on light grey (foreground 0, background 15),
// character 186, the title and character 186; then bright white on black.
void write_heading(con::Screen& screen, int row, int col, std::string_view title);

}  // namespace kestro
