#include "gradebook/startup/start_up.h"

#include <optional>

#include "console/box_chars.h"
#include "console/colours.h"
#include "console/file_io.h"
#include "console/key_pause.h"
#include "gradebook/classfiles/class_commit.h"
#include "gradebook/classfiles/class_files.h"
#include "gradebook/classfiles/class_lock.h"
#include "gradebook/sheet/dialog.h"
#include "gradebook/sheet/field_editor.h"
#include "gradebook/sheet/grid.h"
#include "gradebook/startup/exit_menu.h"
#include "gradebook/startup/program.h"

namespace gb {

namespace {

// Runs one start-up step; a run-time error in it means the display has no second text page.
template <typename Step>
void start_up_step(Gradebook& g, Step&& step) {
  try {
    step();
  } catch (const con::RuntimeError&) {
    g.second_page_available = false;
  }
}

// The name box of SCREEN #2, rows 2 to 8 from column 22.
void draw_name_box(Gradebook& g) {
  using namespace con;
  const std::string bar(29, kDoubleHorizontal);
  const std::string rule(8, kLineHorizontal);
  const std::string side = std::string("  ") + kLineVertical;
  const std::string gap(10, ' ');
  const std::string after(9, ' ');
  const std::string lines[] = {
      "  " + (kBarTopLeft + bar + kBarTopRight) + "  ",
      side + "     Enter name of Class     " + kLineVertical,
      side + "           to Load           " + kLineVertical,
      side + gap + kLineTopLeft + rule + kLineTopRight + after + kLineVertical,
      side + gap + kLineVertical + std::string(8, ' ') + kLineVertical + after + kLineVertical,
      side + gap + kLineBottomLeft + rule + kLineBottomRight + after + kLineVertical,
      "  " + (kBarBottomLeft + bar + kBarBottomRight) + "  ",
  };
  int row = 2;
  for (const std::string& line : lines) {
    g.screen.locate(row++, 22);
    g.screen.write(line);
  }
}

// The choices of the exit box and of SCREEN #3, in the order they are shown.
enum class ExitBoxChoice { kExitProgram = 1, kLoadClassFile };
enum class NotFoundChoice { kCreateClass = 1, kAbortCreate };

// The exit box; true when the user chose to leave the program.
bool exit_box(Gradebook& g) {
  const auto choice =
      ask<ExitBoxChoice>(g, " EXIT ", {"Exit TALLOWAYBOOK to DOS ", "Load Class File          "});
  if (choice != ExitBoxChoice::kExitProgram) return false;
  end_program(g);
  return true;
}

// The end for a header whose values are not page numbers: nothing is read or written.
Place bad_header(Gradebook& g) {
  return end_program_on_error(
      g, {class_file(g, kHeaderExtension) + " holds no valid page numbers (1 to 500)",
          "Program Terminated"});
}

// Whether the class named on SCREEN #2 is there, or on its way (a change that creates it was
// cut short): one that is not is offered on SCREEN #3 without taking its lock.
bool class_there(Gradebook& g) {
  con::FileSystem& fs = g.files.file_system();
  return con::exists(fs, class_path(fs, ".", class_file(g, ""), kHeaderExtension)) ||
         con::exists(fs, record_path(".", class_file(g, "")));
}

// Takes the class for this window (lock_class), then finishes or drops a change of it that
// was cut short, and says so on row 25. Returns where the program goes on when it must not
// open the class (a commit record it did not write).
std::optional<Place> take_class(Gradebook& g) {
  lock_class(g);
  con::FileSystem& fs = g.files.file_system();
  Recovered recovered = Recovered::kNothing;
  try {
    run_guarded(
        g,
        [&] {
          const FilesWrite writing = writing_files(g);
          recovered = recover_class(fs, ".", class_file(g, ""));
        },
        Place::kRepeatLoad);
  } catch (const BadRecord& e) {
    return end_program_on_error(g, {e.what(), "Program Terminated"});
  }
  if (recovered != Recovered::kNothing) {
    g.screen.locate(25, 1);
    g.screen.write(recovered_line(recovered));
    con::key_pause(g.console, true, g.key, true, 25, 40);
  }
  return std::nullopt;
}

// The header read and the sheet, for a class that is there.
Place open_sheet(Gradebook& g) {
  // A disk that is not ready while the header is read: after the box the header is read
  // again, so the class opens at its own page and keeps its page count.
  bool valid = false;
  run_guarded(
      g, [&] { valid = read_header(g); }, Place::kRepeatLoad);
  if (!valid) return bad_header(g);
  return enter_sheet(g);
}

}  // namespace

void start_up(Gradebook& g) {
  g.page_count = 1;
  g.current_page = 1;
  g.current_section = 1;
  g.second_page_available = true;
  start_up_step(g, [&] { g.screen.set_text_mode(); });
  start_up_step(g, [&] {
    g.box_fore = con::kBlack;
    g.box_back = con::kLightGrey;
    g.screen.set_colours(con::kBlack, con::kLightGrey);
  });
  start_up_step(g, [&] { g.screen.copy_page(0, 1); });
  start_up_step(g, [&] {
    if (g.console.display_kind() == con::DisplayKind::kColour) g.box_fore = con::kBlue;
  });
  start_up_step(g, [&] {
    const std::pair<int, const std::string&> kCommandKeys[] = {
        {1, kCmdHelp}, {2, kCmdCalculate}, {3, kCmdPrint}, {4, kCmdSort}, {10, kCmdErase}};
    for (const auto& [n, command] : kCommandKeys) g.console.set_function_key(n, command);
  });
}

void opening_screen(Gradebook& g) {
  show_dialog(g, " Screen #1 ",
              {" ***  TALLOWAYBOOK  ***", " ", " Place Data Disk in default drive, usually drive A",
               " ", "Press ENTER key to continue"});
}

void select_class(Gradebook& g) {
  // The sheet is left behind: from here on nothing saves it, not even an interrupt (the name
  // typed here may be another class's).
  g.class_open = false;
  unlock_class(g);
  g.class_selecting = true;
  g.file_phase = FilePhase::kLoad;
  g.screen.clear();
  g.screen.locate(8, 1);
  run_guarded(
      g, [&] { g.files.list_files(g.screen, "*.GRD"); }, Place::kNextStatement);
  g.screen.locate(1, 35);
  g.screen.write_line("SCREEN #2");
  draw_name_box(g);
  g.screen.locate(6, 36, 1);
  g.screen.write(g.class_name);
  int column = 36;
  edit_field(g, column, 6, kClassNameWidth, g.class_name, g.key, kFileNameField);
  g.files.close_all();
  con::discard_type_ahead(g.console, g.key);
  g.class_selecting = false;
}

Place open_class(Gradebook& g) {
  for (;;) {
    select_class(g);
    if (g.class_name != std::string(kClassNameWidth, ' ')) break;
    if (exit_box(g)) return Place::kEnd;
    g.screen.locate(25, 1);
    g.screen.write("Type in class name");
    con::key_pause(g.console, true, g.key, true, 25, 40);
  }
  // The header is read only once the class is held, so that it is the one the names and
  // grades loaded with it belong to. A missing header leads to SCREEN #3.
  if (class_there(g)) {
    if (std::optional<Place> place = take_class(g)) return *place;
  }
  return open_sheet(g);
}

Place not_found_screen(Gradebook& g) {
  const auto choice =
      ask<NotFoundChoice>(g, " SCREEN #3 ",
                          {" " + g.class_name + " class not found on your Data disk.", " ",
                           "Create a new class with this name. ", "Abort "});
  if (choice != NotFoundChoice::kCreateClass) return Place::kClassSelection;
  if (std::optional<Place> place = take_class(g)) return *place;
  // Made meanwhile (by an import, say): opened as it is, not written over.
  if (class_there(g)) return open_sheet(g);
  create_class(g);
  return enter_sheet(g);
}

Place class_in_use_screen(Gradebook& g) {
  g.console.beep();
  const std::string held = g.class_held_by_window ? " class is open in another window."
                                                  : " class is being changed by a command.";
  show_dialog(g, " CLASS IN USE ", {" " + g.class_name + held, " ", "OK "});
  leave_class(g);
  return Place::kClassSelection;
}

Place enter_sheet(Gradebook& g) {
  g.cursor.col = 0;  // the sheet starts on row 1 of grade column 1, whatever class came before
  load_class_page(g);
  redraw_sheet(g);
  return run_sheet(g);
}

void end_program(Gradebook& g) {
  g.files.close_all();
  g.screen.clear();
  g.screen.write_line("Tallowaybook Terminated");
}

Place end_program_on_error(Gradebook& g, std::initializer_list<std::string> lines) {
  g.screen.clear();
  for (const std::string& line : lines) g.screen.write_line(line);
  g.files.close_all();
  g.exit_status = 1;
  return Place::kEnd;
}

}  // namespace gb
