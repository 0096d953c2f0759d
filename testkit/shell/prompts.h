// The row-24 prompt helpers every kestro screen ends with, the shared choice-key reading, and
// the way back to the main menu from anywhere inside a function. Each prompt writes its text
// at row 24, column 1, in the current colours, without a line end (the screen never scrolls),
// and leaves the colours alone.
#pragma once

#include <string>
#include <string_view>

#include "testkit/shell/state.h"

namespace kestro {

// How the main menu is entered: the ordinary entry sets light grey on black first; the second
// keeps the current colours (used after the notes pages).
enum class MenuEntry { kOrdinary, kKeepColours };

// Thrown to leave the current function for the main menu; the menu loop catches it. The screen
// must already be cleared (every way into the menu clears it first).
struct ToMainMenu {
  MenuEntry entry = MenuEntry::kOrdinary;
};

// Leaves the current function for the main menu (throws ToMainMenu).
[[noreturn]] void go_to_main_menu(MenuEntry entry = MenuEntry::kOrdinary);

// Waits for a key (no CPU used) into last_key and returns it. Raises con::Interrupted when the
// user has asked the program to end.
const std::string& wait_key(Kestro& k);

// Waits until the key is one of the one-character keys in `accepted` (for example "12" or
// "WwRr"), sounding the bell after every other key and redrawing nothing. The key is left in
// last_key and returned.
const std::string& wait_choice(Kestro& k, std::string_view accepted);

// "[ Press <Esc> to Go to Main Menu, Any Other Key to Continue ]"; waits for a key into
// last_key. Esc clears the screen and goes to the main menu; any other key (extended keys
// included) returns.
void prompt_esc_or_continue(Kestro& k);

// "[ Press Key of Your Choice ]"; returns at once (the caller reads the key).
void show_choice_hint(Kestro& k);

// "[ Press Any Key to Continue ]"; waits for any key (last_key unchanged).
void wait_key_continue(Kestro& k);

// "[ Press Any Key to Re-do ]"; waits for any key (last_key unchanged).
void wait_key_redo(Kestro& k);

// "[ Press Any Key to Go to Main Menu ]"; waits for any key (last_key unchanged), clears the
// screen and returns; the caller then returns to the main menu.
void wait_key_main_menu(Kestro& k);

// "[ Press <Y> if This is OK, <N> if Not ]"; returns at once (the caller reads the key, with
// wait_yes_no).
void show_ok_hint(Kestro& k);

// Waits until the key is Y, y, N or n (the bell for any other), leaves it in last_key and
// returns true for Y or y.
bool wait_yes_no(Kestro& k);

// "[ Press <Y> for Yes, <N> for No ]", then wait_yes_no: true for Y or y.
bool ask_yes_no(Kestro& k);

// "[ Enter <X> to Start Over ]"; then places the cursor at row 1, column 1.
void show_start_over_hint(Kestro& k);

// Tells that the data file `file` could not be written and that `what` (the values it was to
// hold) stay in memory: the bell, "Data file <file> could not be written.  The <what> stay
// until you quit." at row 3, column 1, then wait_key_continue.
void report_not_written(Kestro& k, std::string_view file, std::string_view what);

}  // namespace kestro
