// The grade sheet's key loop: the cell under the cursor is edited, and the key that ends the
// edit moves the cursor, changes section or page, or runs a command of the sheet (help, sort
// and compress, erase grades); the commands built above the sheet (calculate, print, the exit
// menu) are handed to the caller.
#pragma once

#include "gradebook/sheet/field_editor.h"
#include "gradebook/state.h"

namespace gb {

// A command of the grade sheet that runs above it: F2, F3 and Esc.
enum class SheetCommand { kCalculate, kPrint, kExitMenu };

// Runs the key loop from the cell under the cursor (redraw_sheet must have laid the sheet
// out). Each pass first flushes to storage whatever the last key saved (Files::sync_all; its
// errors go to the recovery like those of the save) and places the underline cursor on the
// cell. Returns the first command that runs above the sheet; the caller runs it, checks the
// cursor's bounds and calls edit_sheet again to go on editing.
SheetCommand edit_sheet(Gradebook& g);

// The field kind of the cell under the cursor.
FieldKind cell_kind(const Gradebook& g);

// F1: the help box; the sheet is not redrawn.
void help_box(Gradebook& g);

// F4: SCREEN #9; "SORT and COMPRESS  Class " sorts and compresses the class and draws its
// last page, "Abort " changes nothing.
void sort_box(Gradebook& g);

// F10: SCREEN #10; "Delete Grades " backs the class up (backups.h), deletes every grade
// (names kept) and redraws page 1.
void erase_box(Gradebook& g);

}  // namespace gb
