// The Print command (F3): every page of grade columns and every section holding a valid name
// drawn as the grade sheet and copied from the screen to the printer, two sections to a
// 66-line sheet, then back to the page and section the user was on.
#pragma once

#include <string>

#include "gradebook/state.h"

namespace gb {

// F3: remembers the page and section in saved_page and saved_section, then runs SCREEN #7
// and the printing (print_from_menu).
void print_command(Gradebook& g);

// After a printer error while the gradebook was printed: the page and section of saved_page
// and saved_section loaded again, then SCREEN #7 and the printing once more.
void restart_print_command(Gradebook& g);

// The heading of the sheet that starts with section `section` (1, 3 or 5) of page `page`:
// 55 blanks, "Page ", the page in free form and ", 1 & 2", ", 3 & 4" or ", 5".
std::string print_heading(int page, int section);

}  // namespace gb
