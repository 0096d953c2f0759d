// The grade sheet screen: the layout arrays of the two halves (names, grades), the grids
// drawn from sheet_cells for current_page and current_section, the header labels, the
// column headers of sections 2 to 5 and the status line.
#pragma once

#include <string>

#include "gradebook/state.h"

namespace gb {

// Sets grid_top, grid_rows, grid_left, grid_across and grid_width of both halves for
// current_section.
void set_layout(Gradebook& g);

// The screen position of the first character of cell (row, column) of `half`.
int cell_screen_row(const Gradebook& g, Half half, int row);
int cell_screen_col(const Gradebook& g, Half half, int column);

// The status line: "Page", the page, "-", the section (free form) and the key reminder.
std::string status_line(int page, int section);

// Draws the grids of both halves from the layout arrays (the grades after the names, whose
// frame corner they overwrite) and then the status line.
void draw_grid(Gradebook& g);

// Draws the whole sheet: remembers the cursor's column in saved_col, clears the screen in the
// colours in force, lays out, draws the grids and labels, discards type-ahead and puts the cursor
// back (cursor_reset, which may move on to another page or half through the bounds check).
void redraw_sheet(Gradebook& g);

// The underline cursor on the cell under the cursor, as the key loop shows it for editing.
void show_cursor(Gradebook& g);

// Section `section` of the page in memory drawn as the grade sheet, the cursor shown on its
// first cell: the screen the whole-gradebook printing copies to the printer.
void show_section(Gradebook& g, int section);

}  // namespace gb
