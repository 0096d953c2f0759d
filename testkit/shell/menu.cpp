/*
 * Draws the title screen and runs the main menu as a loop: draw the menu, wait for a key that
 * matches, run the chosen function, draw the menu again. The functions come from the caller as a
 * table of letters, while Q is handled here and ends the loop. A function gets back to the menu by
 * returning or by throwing ToMainMenu, whose entry value decides how the next menu is drawn. The
 * first_menu flag in the shared state picks the layout: below the title, or from the top of the
 * screen.
 */
#include "testkit/shell/menu.h"

#include <array>
#include <string_view>

#include "testkit/shell/draw.h"

namespace kestro {

namespace {

// --- Title screen -------------------------------------------------------------------------

// The outer double frame in light grey on black, rows 1 to 24.
void draw_outer_frame(con::Screen& s) {
  s.set_colours(con::kLightGrey, con::kBlack);
  write_at(s, 1, 1,
           glyph(con::kDoubleTopLeft) + repeat(78, con::kDoubleHorizontal) +
               glyph(con::kDoubleTopRight));
  for (int row = 2; row <= 23; ++row) {
    write_at(s, row, 1, glyph(con::kDoubleVertical));
    write_at(s, row, 80, glyph(con::kDoubleVertical));
  }
  write_at(s, 24, 1,
           glyph(con::kDoubleBottomLeft) + repeat(78, con::kDoubleHorizontal) +
               glyph(con::kDoubleBottomRight));
}

// A rule of the inner frame: its left corner, the three runs with their joints, its right.
std::string inner_rule(char left, char joint, char right) {
  // The runs add up to 74 columns, 4 to 77: 1 + 22 + 1 + 27 + 1 + 21 + 1. The joints fall on
  // columns 27 and 55, where the centre panel draws its vertical lines, so a changed run length
  // must be matched there.
  return glyph(left) + repeat(22, con::kLineHorizontal) + glyph(joint) +
         repeat(27, con::kLineHorizontal) + glyph(joint) + repeat(21, con::kLineHorizontal) +
         glyph(right);
}

// The inner single frame in black on light grey, rows 3 to 13, columns 4 to 77.
void draw_inner_frame(con::Screen& s) {
  s.set_colours(con::kBlack, con::kLightGrey);
  write_at(s, 3, 4, inner_rule(con::kLineTopLeft, con::kLineTeeDown, con::kLineTopRight));
  for (int row = 4; row <= 12; ++row) {
    write_at(s, row, 4, glyph(con::kLineVertical) + " ");
    write_at(s, row, 76, " " + glyph(con::kLineVertical));
  }
  write_at(s, 13, 4, inner_rule(con::kLineBottomLeft, con::kLineTeeUp, con::kLineBottomRight));
}

// The centre panel, columns 26 to 56 of rows 4 to 12.
void draw_centre_panel(con::Screen& s) {
  const std::string side = " " + glyph(con::kLineVertical);
  // 2 + 27 + 2 characters, which fills columns 26 to 56 exactly.
  const std::string open = side + std::string(27, ' ') + glyph(con::kLineVertical) + " ";
  const std::string rule = " " + glyph(con::kLineTeeRight) + repeat(27, con::kLineHorizontal) +
                           glyph(con::kLineTeeLeft) + " ";
  s.set_colours(con::kBlack, con::kLightGrey);
  write_at(s, 4, 26, open);
  // Written after the blank row, which would otherwise erase it.
  write_at(s, 4, 45, "tm");
  write_at(s, 5, 26, side + "  <<<     KESTRO!     >>>  " + glyph(con::kLineVertical) + " ");
  write_at(s, 6, 26, open);
  write_at(s, 7, 26, rule);
  write_at(s, 8, 26, side + " ");
  // The colour changes in mid-row, so the parts follow on from the cursor: 3 columns from 26, then
  // 25 from 29 in blue, then the closing 3 from 54.
  s.set_colours(con::kLightGrey, con::kBlue);
  s.write("       Version 3.3       ");
  s.set_colours(con::kBlack, con::kLightGrey);
  s.write(" " + glyph(con::kLineVertical) + " ");
  write_at(s, 9, 26, rule);
  for (int row = 10; row <= 12; ++row) {
    write_at(s, row, 26, side + " ");
    write_at(s, row, 54, " " + glyph(con::kLineVertical) + " ");
  }
}

// The two shaded side panels in black on green, one cell at a time, row by row.
void draw_side_panels(con::Screen& s) {
  s.set_colours(con::kBlack, con::kGreen);
  for (int row = 4; row <= 12; ++row) {
    for (int col = 6; col <= 25; ++col) write_at(s, row, col, glyph(con::kShadeLight));
    for (int col = 57; col <= 75; ++col) write_at(s, row, col, glyph(con::kShadeLight));
  }
}

// --- Main menu ----------------------------------------------------------------------------

struct MenuRows {
  int heading;
  std::array<int, 4> items;
  int hint;
};

// Starts two rows under the inner frame, which ends at row 13; the hint overwrites part of the
// outer frame's bottom edge in row 24.
constexpr MenuRows kBelowTitle{15, {17, 18, 19, 20}, 24};
constexpr MenuRows kFullScreen{1, {3, 5, 7, 9}, 12};

struct MenuItem {
  char letter;
  std::string_view rest;
};

constexpr std::array<MenuItem, 4> kLeftItems{{{'E', "asy Grading Table"},
                                              {'S', "tatistics and Score Distribution"},
                                              {'R', "andom Item and Choice Selectors"},
                                              {'D', "ifficulty and Discriminability"}}};
constexpr std::array<MenuItem, 4> kRightItems{{{'V', "iew or Change Grade Ranges"},
                                               {'N', "otes and Instructions"},
                                               {'F', "inal Score to Pass Course"},
                                               {'Q', "uit and Exit to DOS"}}};

constexpr char kQuitLetter = 'Q';

// One item: its letter in bright white, the rest in light grey, then a line end.
void draw_menu_item(con::Screen& s, int row, int col, const MenuItem& item) {
  s.locate(row, col);
  s.set_colours(con::kBrightWhite, con::kBlack);
  s.write(std::string(1, item.letter));
  s.set_colours(con::kLightGrey, con::kBlack);
  s.write(item.rest);
  s.line_end();
}

// Does not clear the screen: the first menu needs the title to stay, and later ones rely on the
// function before them having left the screen empty.
void draw_main_menu(Kestro& k, MenuEntry entry) {
  con::Screen& s = k.screen;
  // Any other entry draws the heading in the colours in force. The items set their own, and the
  // last one leaves light grey for the hint.
  if (entry == MenuEntry::kOrdinary) s.set_colours(con::kLightGrey, con::kBlack);
  const MenuRows& rows = k.first_menu != kFalse ? kBelowTitle : kFullScreen;
  write_at(s, rows.heading, 34,
           glyph(con::kPointerLeft) + " MAIN MENU " + glyph(con::kPointerRight));
  s.line_end();
  for (int i = 0; i < 4; ++i) {
    draw_menu_item(s, rows.items[i], 8, kLeftItems[i]);
    draw_menu_item(s, rows.items[i], 47, kRightItems[i]);
  }
  write_at(s, rows.hint, 26, "[ Press Letter of Your Choice ]");
  s.set_colours(con::kBrightWhite, con::kBlack);
}

bool is_letter(const std::string& key, char upper) {
  // The size test comes first, so an empty key never matches. Lower case is found by offset: 'V' -
  // 'A' + 'a' gives 'v'.
  return key.size() == 1 && (key[0] == upper || key[0] == upper - 'A' + 'a');
}

// Runs one function; returns how the menu is to be entered afterwards.
MenuEntry run_function(Kestro& k, MenuFunction run) {
  try {
    run(k);
    return MenuEntry::kOrdinary;
  } catch (const ToMainMenu& to_menu) {
    // Other exceptions pass through, so con::Interrupted ends the loop and reaches run_session.
    return to_menu.entry;
  }
}

}  // namespace

void draw_title_screen(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  draw_outer_frame(s);
  draw_inner_frame(s);
  draw_centre_panel(s);
  draw_side_panels(s);
}

MenuFunction main_menu(Kestro& k, MenuEntry entry, std::span<const MenuLetter> letters) {
  draw_main_menu(k, entry);
  // Cleared only after drawing, which reads it; from then on the menu uses the full-screen layout.
  k.first_menu = kFalse;
  for (;;) {
    const std::string& key = wait_key(k);
    for (const MenuLetter& letter : letters) {
      // The table is searched before Q, so an entry for Q would hide quitting. Its run must not be
      // null, since main_menu_loop takes null as the wish to quit.
      if (is_letter(key, letter.letter)) return letter.run;
    }
    if (is_letter(key, kQuitLetter)) return nullptr;
    // An unknown key leaves the menu as drawn and waits again.
    k.console.beep();
  }
}

void main_menu_loop(Kestro& k, std::span<const MenuLetter> letters) {
  MenuEntry entry = MenuEntry::kOrdinary;
  for (;;) {
    const MenuFunction run = main_menu(k, entry, letters);
    if (run == nullptr) {
      quit(k);
      return;
    }
    entry = run_function(k, run);
  }
}

void quit(Kestro& k) {
  k.screen.clear();
}

int run_session(Kestro& k, const std::function<void()>& body) {
  try {
    body();
  } catch (const con::Interrupted&) {
    quit(k);  // ended from outside: leave the screen as Quit does
    // Rethrown so that the caller can tell an interruption from a normal end, which returns 0.
    throw;
  }
  return 0;
}

}  // namespace kestro
