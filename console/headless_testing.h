// The headless console for tests: keys come from a script, one key each time the program
// waits for one, and checks placed in the script run when the program reaches the wait where
// they stand, so a test can look at the cells, the cursor and the files, then type on. A
// script must run to its end: a key or a check left unrun when the backend goes fails the
// test, since a check never reached proves nothing.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/backend.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/printer.h"
#include "console/screen.h"

namespace con {

// Raised by a wait for a key when the script has nothing left: the run under test ends.
class ScriptEnded : public std::exception {
 public:
  const char* what() const noexcept override { return "key script ended"; }
};

class ScriptBackend : public Backend {
 public:
  // Where a test placed a step: the file and line of the call that placed it (the builtins
  // that std::source_location stands on, which clang++ 14 lacks).
  struct Where {
    const char* file;
    int line;
    static constexpr Where current(const char* file = __builtin_FILE(),
                                   int line = __builtin_LINE()) {
      return {file, line};
    }
  };

  ScriptBackend() = default;
  // Fails the running test (or, outside a test build, aborts) when a step of the script or a
  // key typed ahead is left unrun, naming each with the line of the test that placed it.
  ~ScriptBackend() override;
  ScriptBackend(const ScriptBackend&) = delete;
  ScriptBackend& operator=(const ScriptBackend&) = delete;

  // Each character of `chars` is one key (one-character key string).
  ScriptBackend& type(std::string_view chars, Where where = Where::current());
  // One key string (keys.h), such as kKeyUp or kKeyF1.
  ScriptBackend& press(const std::string& key, Where where = Where::current());
  // Runs `check` when the program next waits for a key at this point of the script.
  ScriptBackend& then(std::function<void()> check, Where where = Where::current());
  // Makes `key` pending now, for reads without waiting (type-ahead).
  ScriptBackend& type_ahead(const std::string& key, Where where = Where::current());
  // Makes the next wait for a key raise Interrupted (as Ctrl-C, SIGTERM or SIGHUP would).
  ScriptBackend& interrupt(Where where = Where::current());

  // Drops every step and key typed ahead still unrun, and says what each was ("key 'x'",
  // "key F1", "check", "interrupt", "key typed ahead 'y'"), in script order: for a test in
  // which the program rightly stops before the end of its script, to say where.
  std::vector<std::string> drop_unrun();

  // Called at every read without waiting, before the type-ahead is looked at.
  std::function<void()> on_poll;

  void set_display_kind(DisplayKind kind) { kind_ = kind; }
  int present_count() const { return presents_; }
  int bells() const { return bells_; }
  int waits() const { return waits_; }
  bool script_empty() const { return script_.empty() && ahead_.empty(); }

  void present(const Screen& screen) override;
  std::string read_key(bool wait) override;
  void bell() override { ++bells_; }
  DisplayKind display_kind() const override { return kind_; }

 private:
  struct InterruptMark {};
  struct Step {
    std::variant<std::string, std::function<void()>, InterruptMark> what;
    Where where;
  };
  // What a step left unrun was, and (with `where`) where the test placed it.
  static std::string describe(const Step& step, bool ahead, bool where);
  // describe() of every step and key typed ahead still unrun, in script order.
  std::vector<std::string> unrun(bool where) const;

  std::deque<Step> script_;
  std::deque<Step> ahead_;
  DisplayKind kind_ = DisplayKind::kColour;
  int presents_ = 0;
  int bells_ = 0;
  int waits_ = 0;
};

// Everything a headless test needs, wired together. The printer and the programs' data files
// are on `fs`: the system's file system in the test's temporary folder, or one that fails on
// purpose (file_system_testing.h).
struct HeadlessConsole {
  explicit HeadlessConsole(FileSystem& fs, bool second_page = true);

  Screen screen;
  ScriptBackend keys;
  ManualClock clock;
  Printer printer;
  Console console;

  // Row r (1-25) of the page shown, as UTF-8 text of the code page 437 glyphs (character 0
  // as a blank), 80 characters.
  std::string row(int r) const;
  // The same, as the raw character codes.
  std::string row_codes(int r) const;
  // What the program has given the printer so far: the bytes of PRINTER.TXT and the text
  // gathered for its next write, for a test that follows a printing while it runs.
  std::string printer_text() const;
  // The foreground and background shown at (row, column) (background already AND 7).
  int fore_at(int r, int c) const;
  int back_at(int r, int c) const;
  bool blink_at(int r, int c) const;
};

}  // namespace con
