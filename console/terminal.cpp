#include "console/terminal.h"

// Being written: until then programs run on a console whose backend shows nothing.
#include "console/headless.h"

namespace con {

int run_on_terminal(const std::function<int(Console&)>& program, TerminalOptions options) {
  HeadlessConsole h(options.second_page);
  try {
    return program(h.console);
  } catch (const ScriptEnded&) {
    return 0;
  }
}

}  // namespace con
