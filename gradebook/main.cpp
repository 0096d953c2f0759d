// tallowaybook: the gradebook. Starts on the terminal; the program itself is being built.
#include "console/terminal.h"

int main() {
  return con::run_on_terminal([](con::Console& console) {
    console.screen().clear();
    console.screen().write_line("Tallowaybook Terminated");
    return 0;
  });
}
