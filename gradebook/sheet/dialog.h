// Dialog boxes: the double-line box every numbered screen of the gradebook asks its question
// in, built on the second text page when there is one, otherwise over saved characters.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "gradebook/state.h"

namespace gb {

// Shows the box described by dialog_title and dialog_lines (lines 1 up to the first empty one,
// at most 19; lines starting with a blank are text, the others choices, which follow one
// another). Up and Down move the highlight (wrapping), a letter jumps to the next choice
// starting with it, Enter or Esc returns the highlighted choice in dialog_choice. Gives the
// screen back, empties the title and the lines used, leaves page 0 written to and shown and
// the colours box_fore on box_back (box_back on box_fore without a second page). Every box
// needs at least one choice line.
void show_dialog(Gradebook& g);

// Fills dialog_title and lines 1 to k, shows the box and returns dialog_choice.
int ask(Gradebook& g, std::string_view title, std::initializer_list<std::string> lines);

}  // namespace gb
