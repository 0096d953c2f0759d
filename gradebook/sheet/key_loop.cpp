/*
 * Alternates between editing and acting: edit_sheet edits the cell at g.cursor, the key that ended
 * the edit arrives in g.key, and act_on_key turns it into a move, a section change, a box or a
 * command for the caller. Moves only add to the cursor's position in the grid and on the screen;
 * bounds_check then decides what a step over an edge means. Both positions must therefore agree
 * when the loop starts.
 */
#include "gradebook/sheet/key_loop.h"

#include "console/box_chars.h"
#include "gradebook/classfiles/backups.h"
#include "gradebook/classfiles/class_files.h"
#include "gradebook/classfiles/sort.h"
#include "gradebook/sheet/dialog.h"
#include "gradebook/sheet/field_editor.h"
#include "gradebook/sheet/grid.h"
#include "gradebook/sheet/navigation.h"

namespace gb {

namespace {

// Down (`by` +1) or Up (-1); row 4 of section 1's grades is never edited and is passed over.
void move_vertically(Gradebook& g, int by) {
  g.cursor.row += by;
  g.cursor.screen_row += by;
  // Both positions take a second step together: Down from row 3 gives 4, then 5, and Up from row 5
  // gives 4, then 3.
  if (g.cursor.half == Half::kGrades && g.current_section == 1 && g.cursor.row == 4) {
    g.cursor.row += by;
    g.cursor.screen_row += by;
  }
  bounds_check(g);
}

// A cell takes grid_width characters plus a border, so with grades five wide Right moves the
// screen column from 21 to 27. Left from 21 gives 15, which bounds_check reads as leaving the
// half.
void move_across(Gradebook& g, int by) {
  g.cursor.col += by;
  g.cursor.screen_col += by * (g.grid_width[g.cursor.half] + 1);
  bounds_check(g);
}

// PgDn and PgUp: another section, or the bell at sections 5 and 1.
void change_section(Gradebook& g, int by) {
  const int section = g.current_section + by;
  if (section < 1 || section > kSections) {
    g.console.beep();
    return;
  }
  // redraw_sheet ends in cursor_reset, so the cursor keeps its column but starts at row 1 of the
  // new section.
  g.current_section = section;
  redraw_sheet(g);
}

// Acts on the key that ended the edit; the command when it runs above the sheet.
std::optional<SheetCommand> act_on_key(Gradebook& g, const std::string& key) {
  if (key == con::kKeyRight || key == con::kKeyTab) {
    move_across(g, +1);
  } else if (key == con::kKeyLeft) {
    move_across(g, -1);
  } else if (key == con::kKeyDown || key == con::kKeyEnter) {
    move_vertically(g, +1);
  } else if (key == con::kKeyUp) {
    move_vertically(g, -1);
  } else if (key == con::kKeyPgDn) {
    change_section(g, +1);
  } else if (key == con::kKeyPgUp) {
    change_section(g, -1);
  } else if (key == con::kKeyEsc) {
    return SheetCommand::kExitMenu;
  } else if (key == kCmdHelp) {
    help_box(g);
    bounds_check(g);
  } else if (key == kCmdCalculate) {
    return SheetCommand::kCalculate;
  } else if (key == kCmdPrint) {
    return SheetCommand::kPrint;
  } else if (key == kCmdSort) {
    sort_box(g);
    bounds_check(g);
  } else if (key == kCmdErase) {
    // erase_box settles the cursor itself, by bounds_check or by redrawing, so no check follows
    // here.
    erase_box(g);
  }
  return std::nullopt;
}

}  // namespace

// In section 1 the grade rows 1 (Date) and 3 (Mark Based on) take text, while row 2, the weight,
// is a number; names are text in every section.
FieldKind cell_kind(const Gradebook& g) {
  if (g.cursor.half == Half::kGrades &&
      !(g.current_section == 1 && (g.cursor.row == 1 || g.cursor.row == 3))) {
    return kNumberField;
  }
  return kTextField;
}

SheetCommand edit_sheet(Gradebook& g) {
  for (;;) {
    // Whatever the last key saved (a page change, a command) reaches the disk before the
    // sheet waits again: once a command, not once a record.
    g.files.sync_all();
    show_cursor(g);
    int column = g.cursor.screen_col;
    // Looked up again on each pass, because the last key may have changed the row, column, half or
    // section.
    std::string& cell = g.sheet_cells(g.cursor.row, g.cursor.col, g.cursor.half, g.current_section);
    edit_field(g, column, g.cursor.screen_row, g.grid_width[g.cursor.half], cell, g.key,
               cell_kind(g));
    if (std::optional<SheetCommand> command = act_on_key(g, g.key)) return *command;
  }
}

void help_box(Gradebook& g) {
  show_dialog(
      g, " Help Menu ",
      {std::string(" Cursor Movement  ") + con::kArrowDown + con::kArrowLeft +
           " KEY     Up, Down, Left, Right",
       "                    TAB      Right one field, Page",
       "                    ENTER    Down One Line        ",
       "                    PG DN    Down One Page        ",
       "                    PG UP    Up One Page          ",
       " Editing            DELETE   Delete Selected Text ",
       "                    INSERT   Insert Selected Text ",
       "                    BACK SP  Move Back One Space  ",
       " Program Control    ESC      Abort Any Operation  ",
       "                    F1       Help                 ",
       "                    F2       Calculate            ",
       "                    F3       Print Tallowaybook   ",
       "                    F4       Sort and Compress    ",
       "                    F10      Erase Grades         ", " ", "Press ENTER to Continue"});
}

void sort_box(Gradebook& g) {
  enum class SortChoice { kSortAndCompress = 1, kAbortSort };
  const auto choice =
      ask<SortChoice>(g, " SCREEN #9 ", {"SORT and COMPRESS  Class " + g.class_name, "Abort "});
  if (choice != SortChoice::kSortAndCompress) return;
  sort_and_compress(g);
  redraw_sheet(g);
}

void erase_box(Gradebook& g) {
  // Abort is 1 although it is the second string: the first is the heading.
  enum class EraseChoice { kAbortErase = 1, kDeleteGrades };
  const auto choice = ask<EraseChoice>(
      g, " SCREEN #10 ",
      {" Delete All Grades, but leave existing names.", "Abort ", "Delete Grades "});
  if (choice != EraseChoice::kDeleteGrades) {
    bounds_check(g);
    return;
  }
  // The backup comes before erase_grades, so a backup that throws leaves the grades as they are.
  back_up_open_class(g, BackupCause::kEraseGrades);
  erase_grades(g);
  redraw_sheet(g);
}

}  // namespace gb
