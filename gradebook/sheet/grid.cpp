#include "gradebook/sheet/grid.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "console/box_chars.h"
#include "console/numbers.h"
#include "gradebook/sheet/navigation.h"

namespace gb {

namespace {

// The vertical line between and beside the cells.
constexpr std::string_view kVerticalLine{&con::kLineVertical, 1};

// Writes a frame line at the cursor: `left`, the horizontal line across the half, `right`.
// Made on the stack when it fits a row, as the sheet's always do: a printing draws 6,000.
void write_frame_line(con::Screen& s, const Gradebook& g, Half h, char left, char right) {
  const int across = (g.grid_width[h] + 1) * g.grid_across[h] - 1;
  std::array<char, con::kCols> line;
  if (across < 0 || across + 2 > con::kCols) {
    s.write(left + std::string(across, con::kLineHorizontal) + right);
    return;
  }
  line[0] = left;
  std::fill_n(&line[1], across, con::kLineHorizontal);
  line[across + 1] = right;
  s.write(std::string_view(line.data(), static_cast<size_t>(across + 2)));
}

// Row r of half h as the cells and the lines between and beside them leave it, from the left
// line on, when every cell holds its full width (as a loaded page's cells do): one write that
// shows what the writes of the cells and the lines one by one would. False otherwise (an
// emptied name), when the row is drawn cell by cell.
bool whole_row(const Gradebook& g, Half h, int r, std::string& line) {
  const size_t width = static_cast<size_t>(g.grid_width[h]);
  if (g.grid_left[h] <= 0) return false;  // no line left of the first cell
  // Made in place, each cell copied where it goes: a printing draws 110,000 such rows.
  line.resize(1 + (width + 1) * static_cast<size_t>(g.grid_across[h]));
  char* at = line.data();
  *at++ = con::kLineVertical;
  for (int c = 1; c <= g.grid_across[h]; ++c) {
    const std::string& cell = g.sheet_cells(r, c, h, g.current_section);
    if (cell.size() != width) return false;
    // A grade cell's five bytes inline (memcpy of a constant size; std::copy_n would call
    // memmove), not a call: 240 of them a section.
    if (width == kCellWidth) {
      std::memcpy(at, cell.data(), kCellWidth);
      at += kCellWidth;
    } else {
      at = std::copy_n(cell.data(), width, at);
    }
    *at++ = con::kLineVertical;
  }
  return true;
}

void draw_half(Gradebook& g, Half h) {
  con::Screen& s = g.screen;
  if (g.grid_top[h] > 0) {
    s.locate(g.grid_top[h], g.grid_left[h], 0);
    write_frame_line(s, g, h, con::kLineTopLeft, con::kLineTopRight);
  }
  std::string line;
  for (int r = 1; r <= g.grid_rows[h]; ++r) {
    const int row = cell_screen_row(g, h, r);
    if (whole_row(g, h, r, line)) {
      s.locate(row, g.grid_left[h], 0);
      s.write_glyphs(line);
      continue;
    }
    for (int c = 1; c <= g.grid_across[h]; ++c) {
      s.locate(row, cell_screen_col(g, h, c), 0);
      s.write_glyphs(g.sheet_cells(r, c, h, g.current_section));
      if (c > 1 || g.grid_left[h] > 0) {
        s.locate(row, g.grid_left[h] + (g.grid_width[h] + 1) * (c - 1), 0);
        s.write(kVerticalLine);
      }
    }
    s.locate(row, g.grid_left[h] + g.grid_across[h] * (g.grid_width[h] + 1), 0);
    s.write(kVerticalLine);
  }
  s.locate(g.grid_top[h] + g.grid_rows[h] + 1, g.grid_left[h], 0);
  write_frame_line(s, g, h, con::kLineBottomLeft, con::kLineBottomRight);
}

// Row `row` (1-3) of the column header above the grades of sections 2-5, from its first
// cell to its last, each two cells with the blank between them that the cleared sheet
// shows: one write that shows what the writes of the cells one by one would. Only when every
// cell holds its five characters (as a loaded page's do) and the class name left of them is
// no longer than a class name can be; false otherwise. A printing shows 1,000 such headers.
bool header_row(const Gradebook& g, int row, std::string& line) {
  if (g.class_name.size() > kClassNameWidth) return false;
  line.assign(static_cast<size_t>((kCellWidth + 1) * kColumnsPerPage - 1), ' ');
  char* at = line.data();
  for (int c = 1; c <= kColumnsPerPage; ++c, at += kCellWidth + 1) {
    const std::string& cell = g.sheet_cells(row, c, Half::kGrades, 1);
    if (cell.size() != kCellWidth) return false;
    std::memcpy(at, cell.data(), kCellWidth);
  }
  return true;
}

void write_labels(Gradebook& g) {
  con::Screen& s = g.screen;
  s.locate(1, 1, 0);
  s.write(g.class_name + "    Date >");
  s.locate(2, 2, 0);
  s.write("Weight of grade >");
  s.locate(3, 4, 0);
  s.write("Mark Based on >");
  if (g.current_section <= 1) return;
  std::string line;
  for (int row = 1; row <= 3; ++row) {
    if (header_row(g, row, line)) {
      s.locate(row, cell_screen_col(g, Half::kGrades, 1), 0);
      s.write_glyphs(line);
      continue;
    }
    for (int c = 1; c <= kColumnsPerPage; ++c) {
      s.locate(row, cell_screen_col(g, Half::kGrades, c), 0);
      s.write_glyphs(g.sheet_cells(row, c, Half::kGrades, 1));
    }
  }
}

}  // namespace

void set_layout(Gradebook& g) {
  const bool first = g.current_section == 1;
  g.grid_top = {4, first ? 0 : 4};
  g.grid_rows = {20, first ? 24 : 20};
  g.grid_left = {1, 20};
  g.grid_across = {1, 10};
  g.grid_width = {kNameWidth, kCellWidth};
}

int cell_screen_row(const Gradebook& g, Half half, int row) {
  return g.grid_top[half] + row;
}

int cell_screen_col(const Gradebook& g, Half half, int column) {
  return g.grid_left[half] + (g.grid_width[half] + 1) * (column - 1) + 1;
}

std::string status_line(int page, int section) {
  return "Page" + con::print_int(page) + "-" + con::print_int(section) +
         " Over  F1-Help F2-Calculate F3-Print Tallowaybook  F4-Sort  ESC-Exit";
}

void draw_grid(Gradebook& g) {
  draw_half(g, Half::kNames);
  draw_half(g, Half::kGrades);
  g.screen.locate(25, 1, 0);
  // From page 100 on the line is 81 characters; the last would wrap onto column 1 of row 25.
  g.screen.write(status_line(g.current_page, g.current_section).substr(0, con::kCols));
}

void redraw_sheet(Gradebook& g) {
  g.cursor.saved_col = g.cursor.col;
  g.screen.clear();
  set_layout(g);
  g.cursor.half = Half::kGrades;
  draw_grid(g);
  write_labels(g);
  discard_type_ahead(g);
  cursor_reset(g);
}

void show_cursor(Gradebook& g) {
  g.screen.show_cursor_at(g.cursor.screen_row, g.cursor.screen_col, con::kUnderlineCursor);
}

void show_section(Gradebook& g, int section) {
  g.current_section = section;
  redraw_sheet(g);
  show_cursor(g);
}

}  // namespace gb
