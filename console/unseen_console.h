// A console that no one watches, for the command-line verbs that compute with the screens'
// code: it draws into a screen model that is never shown, sounds no bell and has no keys.
#pragma once

#include <string>

#include "console/backend.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/file_system.h"
#include "console/printer.h"
#include "console/screen.h"

namespace con {

class UnseenConsole {
 public:
  // `kind` is the display the program's code is told it has; its data files are on `fs`.
  explicit UnseenConsole(DisplayKind kind, FileSystem& fs = system_file_system());
  UnseenConsole(const UnseenConsole&) = delete;
  UnseenConsole& operator=(const UnseenConsole&) = delete;

  Console& console() { return console_; }

 private:
  // Shows nothing. No key is ever pending; a wait for one is a fault of the verb's code,
  // raised as std::logic_error rather than waiting for ever.
  class NoTerminal : public Backend {
   public:
    explicit NoTerminal(DisplayKind kind) : kind_(kind) {}
    void present(const Screen&) override {}
    std::string read_key(bool wait) override;
    void bell() override {}
    DisplayKind display_kind() const override { return kind_; }

   private:
    DisplayKind kind_;
  };

  Screen screen_;
  NoTerminal backend_;
  SystemClock clock_;
  Printer printer_;
  Console console_;
};

}  // namespace con
