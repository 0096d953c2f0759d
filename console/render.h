// The terminal renderer: a pure function from what the terminal shows and what the screen
// model shows to the bytes that bring the terminal up to date. Only changed cells are sent,
// the cursor is moved only where the next changed cell is not the next cell, and colours are
// sent only when they change. Glyphs are code page 437 in UTF-8.
#pragma once

#include <string>

#include "console/screen.h"

namespace con {

// How colours reach the terminal: the exact VGA palette as 24-bit colour, the 16 standard
// colours, or no colours at all (bright, reverse and blink only).
enum class ColourMode { kTrueColour, kStandard, kMonochrome };

// What the terminal is known to show. A fresh (or invalidated) state knows nothing, so the
// next render repaints everything.
struct TermState {
  Page cells{};
  bool valid = false;    // cells match the terminal
  int pen = -1;          // attribute of the last colour codes sent; -1 unknown
  int row = 0, col = 0;  // where the terminal's cursor is; 0 unknown
  int visible = -1;      // cursor visibility last sent; -1 unknown
  int shape = -1;        // cursor style last sent (DECSCUSR number); -1 unknown

  // Forgets everything: the next render repaints the whole screen (after a resize).
  void invalidate() { *this = TermState{}; }
};

// The bytes that make the terminal show `page` with `cursor`, starting from `term`, which is
// updated to what the terminal shows after those bytes. Returns "" when nothing changed.
std::string render(TermState& term, const Page& page, const Cursor& cursor, ColourMode mode);

// The colour codes (one SGR sequence) for a PC attribute byte.
std::string colour_codes(uint8_t attr, ColourMode mode);

// The DECSCUSR style for a cursor of scan lines start to stop: 1 blinking block for a tall
// cursor (0 to 7), 3 blinking underline for a thin one (7 to 7).
int cursor_style(int start, int stop);

}  // namespace con
