// Start-up and class selection: the display check and function keys, the opening screen
// (Screen #1), class selection (SCREEN #2), the exit box, the not-found screen (SCREEN #3)
// and the opening of a class on the grade sheet.
#pragma once

#include <initializer_list>
#include <string>

#include "gradebook/state.h"

namespace gb {

// What the program sets up before the opening screen: counters to 1, text mode, box colours
// (blue on light grey on a colour display, else black on light grey), whether the screen has a
// second text page, F1-F4 and F10 set to deliver the characters 1-4 and 200. A step that fails
// means the display has no second text page.
void start_up(Gradebook& g);

// Screen #1, the opening box.
void opening_screen(Gradebook& g);

// SCREEN #2: the "*.GRD" listing (or "No Files on Data Disk"), the name box and the class-name
// field; leaves the typed name in class_name.
void select_class(Gradebook& g);

// Class selection until a name is typed (a blank name leads to the exit box), then the header
// read and the grade sheet. Returns where the program goes on when the sheet is left.
Place open_class(Gradebook& g);

// SCREEN #3 for a class whose header file is missing: create it and open it, or go back to
// class selection.
Place not_found_screen(Gradebook& g);

// The box for a class that is open in another window; the class is left (pages back to 1)
// and class selection follows, with the name offered again.
Place class_in_use_screen(Gradebook& g);

// Loads the class, draws the sheet with the cursor at its start and runs the key loop.
Place enter_sheet(Gradebook& g);

// Closes every file, clears the screen and writes "Tallowaybook Terminated".
void end_program(Gradebook& g);

// Ends the program on an error: clears the screen, writes `lines`, closes every file, sets
// exit_status to 1 and returns kEnd.
Place end_program_on_error(Gradebook& g, std::initializer_list<std::string> lines);

}  // namespace gb
