// The exit menu of the grade sheet (SCREEN #8): save and load another class, save and end the
// program, or go back to the cell.
#pragma once

#include <optional>

#include "gradebook/state.h"

namespace gb {

// Shows SCREEN #8. Both ways out save the class and flush it to storage. "Load Another Class
// File  " then forgets the class (pages, section, layout and cells reset) and returns
// kOpeningScreen; "Exit TALLOWAYBOOK to DOS " writes "Tallowaybook Terminated" and returns
// kEnd; "Return to Present File   " returns nothing.
std::optional<Place> exit_menu(Gradebook& g);

// Forgets the open class: page_count, current_page and current_section back to 1.
void leave_class(Gradebook& g);

}  // namespace gb
