// The gradebook's program-wide state: every variable the routines share, the in-memory class
// image `sheet_cells`, the places the error recovery continues at, and the error recovery of
// the program's top, which every layer hands its run-time errors to.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "console/file_lock.h"
#include "console/files.h"
#include "gradebook/classfiles/class_layout.h"
#include "gradebook/model/averages.h"

namespace gb {

// The command characters the function keys deliver (F1-F4 and F10).
inline const std::string kCmdHelp = "\x01";
inline const std::string kCmdCalculate = "\x02";
inline const std::string kCmdPrint = "\x03";
inline const std::string kCmdSort = "\x04";
inline const std::string kCmdErase = "\xC8";

// The two halves of the grade sheet, as the `half` index of sheet_cells and of the layout
// arrays: half 1 the names on the left, half 2 the grade columns of the page on the right.
enum class Half { kNames = 1, kGrades = 2 };

// A value for each half (the layout arrays).
template <typename T>
class PerHalf {
 public:
  PerHalf() = default;
  PerHalf(T names, T grades) : values_{names, grades} {}
  T& operator[](Half half) { return values_[index(half)]; }
  const T& operator[](Half half) const { return values_[index(half)]; }

 private:
  static size_t index(Half half) { return half == Half::kNames ? 0 : 1; }
  std::array<T, 2> values_{};
};

// sheet_cells(row 1-24, column 1-10, half, section 1-5): the names half holds the names
// (column 1, rows 1-20), the grades half the ten grade columns of the current page (section
// 1: rows 1-3 Date, Weight of grade and Mark Based on, row 4 never edited, rows 5-24 students
// 1-20; sections 2-5: rows 1-20). Indices outside those ranges throw std::out_of_range.
class SheetCells {
 public:
  // Inline: the loads, saves and drawings of a page take a thousand cells each.
  std::string& operator()(int row, int column, Half half, int section) {
    return cells_[index(row, column, half, section)];
  }
  const std::string& operator()(int row, int column, Half half, int section) const {
    return cells_[index(row, column, half, section)];
  }
  // Every cell becomes the empty string.
  void clear();

 private:
  static int index(int row, int column, Half half, int section) {
    if (row < 1 || row > 24 || column < 1 || column > 10 || section < 1 || section > 5) {
      out_of_range();
    }
    const int h = half == Half::kNames ? 0 : 1;
    return (((section - 1) * 2 + h) * 10 + (column - 1)) * 24 + (row - 1);
  }
  [[noreturn]] static void out_of_range();
  std::array<std::string, 24 * 10 * 2 * 5> cells_{};
};

// Where the program goes on after a run-time error (or after leaving the grade sheet).
enum class Place {
  kNextStatement,   // the statement after the one that failed (the "*.GRD" listing only)
  kOpeningScreen,   // the opening screen (Screen #1), then class selection
  kClassSelection,  // SCREEN #2
  kNotFound,        // SCREEN #3, the offer to create the class
  kClassInUse,      // the class is open in another window: a box, then class selection
  kRepeatLoad,      // load_class_page again from its first step
  kRepeatSave,      // save_class_page again from its first step
  kAverageReport,   // the average report's printer screen (SCREEN #6)
  kPrintCommand,    // the Print command's first screen (SCREEN #7)
  kPrintingOver,    // a printing the user had stopped: the grade sheet drawn and edited again
  kEnd,             // the program ends
};

// The cursor on the grade sheet: the cell it is on and where that cell starts on the screen.
struct SheetCursor {
  Half half = Half::kGrades;  // cursor_half
  int col = 0;  // cursor_col: 1 to 10 (1 in the names half); 0 while the half or page changes
  int row = 0;  // cursor_row: 1 to grid_rows(half)
  int screen_row = 0;
  int screen_col = 0;
  int saved_col = 0;  // the column redraw_sheet remembers and the cursor reset restores
};

// The average report under way (report_mode): none, to the printer, or on the screen.
enum class ReportMode { kNone, kPrinter, kScreen };

// The class-file routine started last (file_phase): a disk that is not ready or write-protected
// has the load or the save run again.
enum class FilePhase { kNone, kLoad, kSave };

// Carries a continuation from deep inside a routine to the top-level dispatcher, which
// resumes there. Raised after the recovery handler has done its part (messages, boxes).
struct Resume {
  Place place;
};

struct Gradebook;

// The error-recovery handler, the one routine of the program's top that the layers below it
// call: it answers run-time error `number` on the screen and tells where the program goes on.
// Implemented at the top (startup/recovery.h) and given to the Gradebook when it is made.
class ErrorRecovery {
 public:
  virtual ~ErrorRecovery() = default;
  virtual Place recover(Gradebook& g, int number) = 0;
};

struct Gradebook {
  Gradebook(con::Console& console, con::Files& files, ErrorRecovery& recovery);

  con::Console& console;
  con::Screen& screen;
  con::Files& files;
  ErrorRecovery& recovery;

  // Class and pages.
  int page_count = 1;
  int current_page = 1;
  int current_section = 1;
  std::string class_name = std::string(kClassNameWidth, ' ');
  bool class_selecting = false;  // while SCREEN #2 lists the classes and reads a name
  FilePhase file_phase = FilePhase::kNone;
  SheetCells sheet_cells;
  // A class is open and sheet_cells holds its names and the whole of current_page (false
  // while a load is under way), so the page can be saved when the program is told to end.
  bool class_open = false;
  // The class's locks (classfiles/class_lock.h): the class and the window lock, held from the
  // moment the class is taken until class selection, so that no second window and no command
  // changes the class while this window has it; the files lock, held while the window writes
  // the class; and, when another held the class, whether that was a window.
  con::FileLock class_lock{files.file_system()};
  con::FileLock window_lock{files.file_system()};
  con::FileLock files_lock{files.file_system()};
  bool class_held_by_window = true;

  // Display and dialog boxes.
  bool second_page_available = true;
  int box_fore = con::kBlack;
  int box_back = con::kLightGrey;
  std::string key;

  // Grid layout, by half.
  PerHalf<int> grid_top;
  PerHalf<int> grid_rows;
  PerHalf<int> grid_left;
  PerHalf<int> grid_across;
  PerHalf<int> grid_width;

  SheetCursor cursor;

  // The averages of the last Calculate command (F2), which its report shows (again when it is
  // started once more from its printer screen).
  ClassAverages averages;

  // Reports and printing.
  ReportMode report_mode = ReportMode::kNone;
  bool pause_between_pages = false;
  // From an abort at the continue-printing prompt until print_screen_rows has given up.
  bool printing_stopped = false;
  // An Esc among the keys that the drawing of a section being printed threw away: typed while
  // the printer held the program back, it stops the printing as one typed during the copy.
  bool esc_typed_ahead = false;
  int printing_section = 0;
  int saved_page = 0;
  int saved_section = 0;

  // Exit status of the program (0, or 1 when it ends on an error).
  int exit_status = 0;
};

// Hands run-time error `error` to the recovery handler and returns its answer.
inline Place recover_from(Gradebook& g, const con::RuntimeError& error) {
  return g.recovery.recover(g, error.number());
}

// Runs `step`. A run-time error goes to the recovery handler; when it answers `again` the step
// runs again from its start, when it answers kNextStatement the call returns, and any other
// place is raised as Resume.
template <typename Step>
void run_guarded(Gradebook& g, Step&& step, Place again) {
  for (;;) {
    try {
      step();
      return;
    } catch (const con::RuntimeError& e) {
      const Place place = recover_from(g, e);
      if (place == Place::kNextStatement) return;
      if (place != again) throw Resume{place};
    }
  }
}

// Throws the keys typed ahead away, as every redraw and class-file load and save ends; while a
// printing is under way an Esc among them is kept in esc_typed_ahead, for the printing.
void discard_type_ahead(Gradebook& g);

}  // namespace gb
