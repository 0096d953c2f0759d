/*
 * Turns a cursor step over an edge into a change of section, half or page. A redraw ends in
 * cursor_reset, which calls bounds_check again, so each branch brings the position back in range
 * before it redraws; otherwise the nested check would act on the same overshoot again.
 */
#include "gradebook/sheet/navigation.h"

#include "gradebook/classfiles/class_files.h"
#include "gradebook/sheet/grid.h"

namespace gb {

namespace {

// Saves the page, moves `by` pages and loads and draws the new one.
void change_page(Gradebook& g, int by) {
  // The save has to come first, while current_page still names the page being left.
  save_class_page(g);
  g.current_page += by;
  load_class_page(g);
  redraw_sheet(g);
}

// Moves the cursor to column 1 of the half, forgetting the remembered column.
void to_first_column(Gradebook& g) {
  g.screen_col = g.grid_left[g.cursor_half] + 1;
  g.cursor_col = 0;
  g.saved_col = 0;
}

}  // namespace

void bounds_check(Gradebook& g) {
  const int h = g.cursor_half;
  if (g.cursor_row < 1) {
    g.cursor_row = 1;
    ++g.screen_row;
    if (g.current_section > 1) {
      --g.current_section;
      redraw_sheet(g);
      return;
    }
  }
  if (g.cursor_row > g.grid_rows[h]) {
    g.cursor_row = g.grid_rows[h];
    --g.screen_row;
    if (g.current_section < kSections) {
      ++g.current_section;
      redraw_sheet(g);
      return;
    }
  }
  // With left edge 20, width 5 and 10 columns the limit is 80: column 10 starts at 75, and one
  // more step gives 81.
  if (g.screen_col > g.grid_left[h] + (g.grid_width[h] + 1) * g.grid_across[h]) {
    to_first_column(g);
    if (h == kNamesHalf) {
      g.cursor_half = kGradesHalf;
      cursor_reset(g);
    } else if (g.current_page < kLastPage) {
      change_page(g, +1);
    } else {
      cursor_reset(g);
    }
    return;
  }
  if (g.screen_col < g.grid_left[h] + 1) {
    to_first_column(g);
    if (h == kGradesHalf) {
      g.cursor_half = kNamesHalf;
      cursor_reset(g);
    } else if (g.current_page > 1) {
      change_page(g, -1);
    } else {
      cursor_reset(g);
    }
  }
}

void cursor_reset(Gradebook& g) {
  if (g.saved_col < 1) {
    g.cursor_col = 1;
    g.screen_col = g.grid_left[g.cursor_half] + 1;
  } else {
    // screen_col is left alone here, so it must already match saved_col.
    g.cursor_col = g.saved_col;
  }
  g.cursor_row = 1;
  g.screen_row = g.grid_top[g.cursor_half] + 1;
  bounds_check(g);
}

}  // namespace gb
