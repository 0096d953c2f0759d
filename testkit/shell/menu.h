// kestro's shell: start-up, the title screen, the main menu with its letter dispatch, Quit, and
// the session that ends as Quit does when the user interrupts the program.
//
// The shell's pieces, for the functions built on it:
// - state.h: struct Kestro, every program-wide value (last_key, the templates, rule_line, the
//   score batch, the grade ranges ...), the console and the data files; functions take a Kestro&.
// - prompts.h: the eight row-24 prompt helpers, wait_key / wait_choice / wait_yes_no (choice
//   keys with the bell for any other key), go_to_main_menu.
// - error_policy.h: skip_errors([&] { ... }) around each statement that may fail.
// - numeric_entry.h: ask_int / ask_single, numeric questions that ask again on an overflow, and
//   ask_choices_per_item (2 to 7).
// - draw.h: glyph, repeat, write_at, blank_at, write_heading.
// A menu function is `void f(Kestro&)`, hooked into the letter table of testkit/kestro.cpp.
// It returns to the main menu by clearing the screen and returning (wait_key_main_menu clears
// for it). From deep inside, Esc at prompt_esc_or_continue (or go_to_main_menu) throws
// ToMainMenu, which main_menu_loop catches; the stack never grows with a session's length.
#pragma once

#include <functional>
#include <span>

#include "testkit/shell/prompts.h"
#include "testkit/shell/state.h"

namespace kestro {

// A function reached from the main menu.
using MenuFunction = void (*)(Kestro&);

// One menu letter (upper case; the lower case is accepted too) and its function. A letter
// missing from the table sounds the bell like any other key.
struct MenuLetter {
  char letter;
  MenuFunction run;
};

// Clears the screen and draws the title screen (frames, panels, "KESTRO!", "Version 3.3").
void draw_title_screen(Kestro& k);

// Draws the main menu (inside the title frame on rows 15-24 while first_menu is true, else on
// rows 1-12 of the screen as it is), sets first_menu to false, and waits for a menu letter.
// Returns the function of the letter pressed, or nullptr for Q (Quit). Letters are compared in
// the order of `letters`; any other key (extended keys included) sounds the bell and the menu
// keeps waiting without redrawing.
MenuFunction main_menu(Kestro& k, MenuEntry entry, std::span<const MenuLetter> letters);

// The program's one loop: main menu, function, main menu, ... until Quit, which clears the
// screen and returns. Each function runs until it returns (main menu, ordinary entry) or
// throws ToMainMenu (the entry it names).
void main_menu_loop(Kestro& k, std::span<const MenuLetter> letters);

// Quit: clears the screen.
void quit(Kestro& k);

// Runs the whole program body and returns the exit status, 0. When the user interrupts it
// (Ctrl-C, SIGTERM, a closed terminal: con::Interrupted at a wait for a key) the screen is
// cleared as Quit does and con::Interrupted passes on, so the terminal layer ends the program
// with the usual status for the signal (128 + its number).
int run_session(Kestro& k, const std::function<void()>& body);

}  // namespace kestro
