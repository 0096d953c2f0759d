// Moving the grade sheet's cursor: the bounds check that turns a move past a row or column
// edge into a section change, a change of half or a page change (saving and loading the
// class), and the cursor reset that ends every redraw.
#pragma once

#include "gradebook/state.h"

namespace gb {

// Brings the cursor back inside its half: past the top or bottom row to row 1 of the
// previous or next section (the same cell at sections 1 and 5); right of the names into the
// grades, left of the grades into the names; right of grade column 10 to the next page (up
// to 500) and left of the names to the previous page, each saving the page first.
void bounds_check(Gradebook& g);

// Column saved_col (or 1 when it is below 1) and row 1 of the cursor's half, then the bounds
// check.
void cursor_reset(Gradebook& g);

}  // namespace gb
