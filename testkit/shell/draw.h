// Small drawing helpers shared by kestro's screens: code page 437 characters (box_chars.h)
// as text, runs of one character, text written at a place, and the framed headings in black on
// light grey.
#pragma once

#include <string>
#include <string_view>

#include "console/box_chars.h"
#include "console/colours.h"
#include "console/screen.h"

namespace kestro {

// The one-character text of code page 437 character `ch`.
inline std::string glyph(char ch) {
  return std::string(1, ch);
}

// `count` copies of character `ch`.
inline std::string repeat(int count, char ch) {
  return std::string(count, ch);
}

// Places the cursor at (row, col) and writes the text in the current colours, staying after it.
void write_at(con::Screen& screen, int row, int col, std::string_view text);

// Writes `count` blanks from (row, col) in the current colours.
void blank_at(con::Screen& screen, int row, int col, int count);

// A screen heading: at (row, col), in black on light grey (kBlack on kBrightWhite, which shows
// as light grey), a double vertical, the title and a double vertical; then bright white on
// black.
void write_heading(con::Screen& screen, int row, int col, std::string_view title);

}  // namespace kestro
