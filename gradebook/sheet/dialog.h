// Dialog boxes: the double-line box every numbered screen of the gradebook asks its question
// in, built on the second text page when there is one, otherwise over saved characters.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "gradebook/state.h"

namespace gb {

// Shows the box `title` over `lines` (up to the first empty one, at most 19; lines starting
// with a blank are text, the others choices, which follow one another) and returns the number
// (from 1) of the choice taken. Up and Down move the highlight (wrapping), a letter jumps to
// the next choice starting with it, Enter or Esc takes the highlighted choice. Gives the
// screen back, leaves page 0 written to and shown and the colours box_fore on box_back
// (box_back on box_fore without a second page). Every box needs at least one choice line.
int show_dialog(Gradebook& g, std::string_view title, std::vector<std::string> lines);

// show_dialog for a box whose choices are the values of the enumeration `Choice`, numbered
// from 1 in the order the box shows them.
template <typename Choice>
Choice ask(Gradebook& g, std::string_view title, std::initializer_list<std::string> lines) {
  return static_cast<Choice>(show_dialog(g, title, lines));
}

}  // namespace gb
