/*
 * Settles a cursor that has stepped past an edge. bounds_check tests rows first, then screen
 * columns, and changes section, half or page; cursor_reset then picks the landing cell and calls
 * bounds_check again, which stops there because row 1 of a valid column crosses no edge.
 */
#include "gradebook/sheet/navigation.h"

#include "gradebook/classfiles/class_files.h"
#include "gradebook/sheet/grid.h"

namespace gb {

namespace {

// Saves the page, moves `by` pages and loads and draws the new one.
void change_page(Gradebook& g, int by) {
  // Saved before the page number changes; column 0 from to_first_column later makes the redraw
  // land in column 1.
  save_class_page(g);
  g.current_page += by;
  load_class_page(g);
  redraw_sheet(g);
}

// Moves the cursor to column 1 of the half, forgetting the remembered column.
void to_first_column(Gradebook& g) {
  g.cursor.screen_col = g.grid_left[g.cursor.half] + 1;
  g.cursor.col = 0;
  g.cursor.saved_col = 0;
}

}  // namespace

void bounds_check(Gradebook& g) {
  const Half h = g.cursor.half;
  if (g.cursor.row < 1) {
    g.cursor.row = 1;
    ++g.cursor.screen_row;
    if (g.current_section > 1) {
      --g.current_section;
      redraw_sheet(g);
      return;
    }
  }
  if (g.cursor.row > g.grid_rows[h]) {
    g.cursor.row = g.grid_rows[h];
    --g.cursor.screen_row;
    if (g.current_section < kSections) {
      ++g.current_section;
      redraw_sheet(g);
      return;
    }
  }
  // Right from grade column 10 gives 75 + 6 = 81, past 20 + 6 * 10 = 80.
  if (g.cursor.screen_col > g.grid_left[h] + (g.grid_width[h] + 1) * g.grid_across[h]) {
    to_first_column(g);
    if (h == Half::kNames) {
      g.cursor.half = Half::kGrades;
      cursor_reset(g);
    } else if (g.current_page < kLastPage) {
      change_page(g, +1);
    } else {
      cursor_reset(g);
    }
    return;
  }
  if (g.cursor.screen_col < g.grid_left[h] + 1) {
    to_first_column(g);
    if (h == Half::kGrades) {
      g.cursor.half = Half::kNames;
      cursor_reset(g);
    } else if (g.current_page > 1) {
      change_page(g, -1);
    } else {
      cursor_reset(g);
    }
  }
}

void cursor_reset(Gradebook& g) {
  if (g.cursor.saved_col < 1) {
    g.cursor.col = 1;
    g.cursor.screen_col = g.grid_left[g.cursor.half] + 1;
  } else {
    // screen_col is kept here, so it must already match saved_col.
    g.cursor.col = g.cursor.saved_col;
  }
  g.cursor.row = 1;
  g.cursor.screen_row = g.grid_top[g.cursor.half] + 1;
  bounds_check(g);
}

}  // namespace gb
